/*
 * Runs the player's commands that start, save and load games, asking questions through
 * services_.messages and touching files only through services_.disk. Saves end in saveNative, and
 * a load or new game ends in replaceGame, so refusals and failures return before the running game
 * is touched. Two pieces of state tie the commands together: currentFile_, where the next plain
 * save goes, and kept_, the copy that play_ is compared with to find unsaved play.
 */
#include "ui/saves/save_commands.h"

#include "core/game_clock.h"
#include "core/saved_game.h"
#include "ui/platform/file_dialogs.h"
#include "ui/saves/autosave_session.h"
#include "ui/saves/save_files.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace vostal::ui {

// The references must outlive this object, which window deletes as its Qt parent. kept_ holds no
// real game until startFirstSession or replaceGame fills it.
SaveCommands::SaveCommands(const GameCatalogue& catalogue, PlayState& play, Services& services,
                           AutosaveSession& autosave, QWidget* window)
    : QObject(window), catalogue_(catalogue), play_(play), services_(services), autosave_(autosave), window_(window)
{
}

void SaveCommands::startFirstSession()
{
    kept_ = play_;
    autosave_.startFirst();
}

// Decoded for callers only; the commands here go on using the bytes, since a name that is not
// valid UTF-8 may not survive the trip to QString and back.
QString SaveCommands::currentFile() const
{
    return QFile::decodeName(currentFile_);
}

// The saves folder, created when first needed; a failure is told, and the
// dialogs then open wherever the desktop puts them.
QString SaveCommands::dialogFolder()
{
    const QString folder = services_.disk.savesFolder();
    if (const int error = services_.disk.makeFolder(QFile::encodeName(folder)))
        showFailure(QStringLiteral("Не удаётся создать папку для сохранённых игр:\n%1\n\nПричина: %2.")
                        .arg(QDir::toNativeSeparators(folder), failureText(error)));
    return folder;
}

void SaveCommands::showFailure(const QString& text)
{
    services_.messages.show(window_, text, QString(), MessageButtons::Ok, MessageIcon::Critical);
}

// Only a GameChange::Play difference counts; any other result of compareGames lets askLoad go on
// without a question.
bool SaveCommands::hasUnsavedPlay() const
{
    return compareGames(kept_, play_) == GameChange::Play;
}

// The second sentence of F2's and F6's questions: the outgoing play goes to its
// autosave first, unless the autosave is failing.
QString SaveCommands::playAfterReplacing() const
{
    // Measured from the session's start, not from kept_: after a manual save hasUnsavedPlay turns
    // false, while this can still be true.
    if (!autosave_.playSinceStart())
        return QString();
    if (autosave_.failing())
        return QStringLiteral(" Автосохранение не удаётся: несохранённая игра будет потеряна.");
    return QStringLiteral(" Текущая игра сохранится в автосохранении.");
}

// The outgoing game keeps its last moments in its own autosave; the new one
// begins a session of its own.
void SaveCommands::replaceGame(const PlayState& game, const QByteArray& file)
{
    // Must come before the assignment below: the autosave reads the running game by reference, so
    // afterwards the outgoing play would be gone.
    autosave_.close();
    play_ = game;
    currentFile_ = file;
    kept_ = play_;
    // Sent once play_, currentFile_ and kept_ all describe the new game, so directly connected
    // slots never see a mix of old and new.
    emit gameReplaced();
    autosave_.start(currentFile_);
}

void SaveCommands::askNewGame()
{
    const int answer = services_.messages.show(window_, QStringLiteral("Начать новую игру?") + playAfterReplacing(),
                                               QString(), MessageButtons::YesNo, MessageIcon::Question);
    if (answer != kMessageYes)
        return;
    // The empty file name makes the next askSave ask where to save, so the new game can't
    // overwrite the old one's file.
    replaceGame(openingPlay(), QByteArray());
}

void SaveCommands::askSave()
{
    if (currentFile_.isEmpty()) {
        askSaveAs();
        return;
    }
    // A file the player protected is not replaced without a word.
    if (services_.disk.writeProtected(currentFile_) && !askReplaceProtected(currentFile_))
        return;
    saveNative(currentFile_);
}

bool SaveCommands::askSaveAs()
{
    const QString path = services_.files.askSavePath(window_, dialogFolder());
    if (path.isEmpty())
        return false;
    // The extension is part of the name asked about: "вечер" replaces "вечер.vostal".
    const QString file = withSavedGameExtension(path);
    const QByteArray native = QFile::encodeName(file);
    if (!replaceAllowed(file, native))
        return false;
    // currentFile_ changes only after a successful write, so after a failed attempt askSave still
    // goes to the earlier file.
    if (!saveNative(native))
        return false;
    currentFile_ = native;
    return true;
}

bool SaveCommands::replaceAllowed(const QString& path, const QByteArray& native)
{
    if (!services_.disk.exists(native))
        return true;
    // Tested first so that a protected file brings one question, not two.
    if (services_.disk.writeProtected(native))
        return askReplaceProtected(native);
    const int answer = services_.messages.show(
        window_, QStringLiteral("Такой файл уже есть:\n%1\n\nЗаменить?").arg(QDir::toNativeSeparators(path)), QString(),
        MessageButtons::YesNo, MessageIcon::Question);
    return answer == kMessageYes;
}

// The question is the only barrier: the disk's write renames a new file over the old one, which
// needs no write permission on the old file itself.
bool SaveCommands::askReplaceProtected(const QByteArray& native)
{
    const int answer = services_.messages.show(
        window_, QStringLiteral("%1\n\nФайл защищён от записи. Заменить?").arg(shownPath(native)), QString(),
        MessageButtons::YesNo, MessageIcon::Question);
    return answer == kMessageYes;
}

void SaveCommands::askLoad()
{
    if (hasUnsavedPlay()) {
        const int answer =
            services_.messages.show(window_, QStringLiteral("Загрузить другую игру?") + playAfterReplacing(), QString(),
                                    MessageButtons::YesNo, MessageIcon::Question);
        if (answer != kMessageYes)
            return;
    }
    const QString path = services_.files.askOpenPath(window_, dialogFolder());
    if (!path.isEmpty())
        load(path);
}

bool SaveCommands::load(const QString& path)
{
    return loadNative(QFile::encodeName(path));
}

bool SaveCommands::loadNative(const QByteArray& path)
{
    // The file is read and checked whole before replaceGame runs, so a refused one leaves the
    // game, its file and its autosave session alone.
    const auto result = readSavedGameAt(services_.disk, path, catalogue_);
    if (const auto* error = std::get_if<SavedGameError>(&result)) {
        showFailure(QString::fromStdString(error->message()));
        return false;
    }
    replaceGame(std::get<PlayState>(result), path);
    return true;
}

// Asks nothing before replacing a file and leaves currentFile_ as it was, though a success does
// update kept_.
bool SaveCommands::save(const QString& path)
{
    return saveNative(QFile::encodeName(path));
}

// A save the reader would refuse is not written: it would be lost all the same.
bool SaveCommands::saveNative(const QByteArray& path)
{
    const PlayState game = play_;
    const std::string text = writeSavedGame(game, catalogue_);
    QString reason;
    // A text of exactly kSavedGameMaxBytes passes, matching the disk's read, which also accepts
    // that size.
    if (text.size() > kSavedGameMaxBytes)
        reason = QStringLiteral("сохранение вышло больше %1: в каталоге товаров слишком длинные названия")
                     .arg(QString::fromStdString(savedGameMaxSizeText()));
    else if (const int error = services_.disk.write(path, QByteArray::fromStdString(text), true))
        reason = failureText(error);
    // An empty reason stands for success, so every failure above has to supply some text.
    if (reason.isEmpty()) {
        kept_ = game;
        return true;
    }
    showFailure(QStringLiteral("Не удаётся сохранить игру в файл:\n%1\n\nПричина: %2.\n\nИгра продолжается; файл, "
                               "если он уже был, остался прежним.")
                    .arg(shownPath(path), reason));
    return false;
}

SaveCommands::ExitChoice SaveCommands::askBeforeLosingPlay()
{
    for (;;) {
        const int answer = services_.messages.show(
            window_,
            QStringLiteral("Не удаётся сохранить игру в файл:\n%1\n\nПричина: %2.\n\nСохранить игру в другое "
                           "место перед выходом?")
                .arg(autosave_.failedFile(), autosave_.failureReasonText()),
            QString(), MessageButtons::SaveAsQuitCancel, MessageIcon::Critical);
        if (answer == kMessageQuitUnsaved)
            return ExitChoice::QuitUnsaved;
        // Any answer but the two named ones, such as a closed dialog, counts as Cancel, the choice
        // that loses no play.
        if (answer != kMessageSaveAs)
            return ExitChoice::Cancel;
        // Cancelled or failed (its reason shown): asked again.
        if (askSaveAs())
            return ExitChoice::SavedElsewhere;
    }
}

} // namespace vostal::ui
