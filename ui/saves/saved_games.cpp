#include "ui/saves/saved_games.h"

#include "core/failure_reasons.h"
#include "ui/saves/autosave_writer.h"
#include "ui/platform/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QWidget>

#include <cstdio>

namespace vostal::ui {

namespace {

QString shown(const QByteArray& native)
{
    return QDir::toNativeSeparators(QFile::decodeName(native));
}

QString failureText(int error)
{
    return QString::fromStdString(failureReason(error));
}

} // namespace

SavedGames::SavedGames(const GameCatalogue& catalogue, PlayState& play, Services& services, QWidget* window)
    : QObject(window), catalogue_(catalogue), play_(play), services_(services), window_(window)
{
    // From the writer's thread: the outcome is told on the window's thread. The
    // writer is joined before this object goes, and Qt drops calls posted to an
    // object that is gone.
    writer_ = std::make_unique<AutosaveWriter>(services_.disk, [this] {
        QMetaObject::invokeMethod(
            this, [this] { takeOutcomes(false); }, Qt::QueuedConnection);
    });
}

SavedGames::~SavedGames() = default;

void SavedGames::startFirstSession()
{
    kept_ = play_;
    startSession();
    removeStaleTemporaries();
}

// What a write killed halfway left behind; the folder is not made for this.
void SavedGames::removeStaleTemporaries()
{
    const QByteArray folder = QFile::encodeName(services_.disk.savesFolder());
    std::vector<FolderFile> files;
    if (services_.disk.list(folder, files) != 0)
        return;
    for (FolderFile& file : files)
        if (isTemporaryName(file.name))
            file.held = services_.disk.isHeld(folder + '/' + QByteArray::fromStdString(file.name));
    for (const std::string& name : staleTemporaries(files, services_.clock.wallClockNs()))
        services_.disk.remove(folder + '/' + QByteArray::fromStdString(name));
}

// The game about to be replaced keeps its last moments in its own autosave, as
// at an ending.
void SavedGames::closeSession()
{
    const int64_t now = services_.clock.monotonicMs();
    if (tracker_.due(play_, now, AutosaveOccasion::Exit))
        writeAutosave(now);
}

// The game it begins with is on disk already (a loaded file) or a new game:
// nothing is written until the player plays.
void SavedGames::startSession()
{
    ++session_;
    sessionNamed_ = false;
    autosaveFile_.clear();
    tracker_.startSession(play_, services_.clock.monotonicMs());
}

QString SavedGames::currentFile() const
{
    return QFile::decodeName(currentFile_);
}

QString SavedGames::savesFolder()
{
    const QString folder = services_.disk.savesFolder();
    if (const int error = services_.disk.makeFolder(QFile::encodeName(folder)))
        showFailure(QStringLiteral("Не удаётся создать папку для сохранённых игр:\n%1\n\nПричина: %2.")
                        .arg(QDir::toNativeSeparators(folder), failureText(error)));
    return folder;
}

void SavedGames::showFailure(const QString& text)
{
    services_.messages.show(window_, text, QString(), MessageButtons::Ok, MessageIcon::Critical);
}

bool SavedGames::hasUnsavedPlay() const
{
    return compareGames(kept_, play_) == GameChange::Play;
}

// The second sentence of F2's and F6's questions: the outgoing play goes to its
// autosave first, unless the autosave is failing.
QString SavedGames::playAfterReplacing() const
{
    if (!tracker_.playSince(play_))
        return QString();
    if (lastError_ != 0)
        return QStringLiteral(" Автосохранение не удаётся: несохранённая игра будет потеряна.");
    return QStringLiteral(" Текущая игра сохранится в автосохранении.");
}

void SavedGames::askNewGame()
{
    const int answer = services_.messages.show(window_, QStringLiteral("Начать новую игру?") + playAfterReplacing(),
                                               QString(), MessageButtons::YesNo, MessageIcon::Question);
    if (answer != kMessageYes)
        return;
    closeSession();
    play_ = newGame();
    currentFile_.clear();
    openedHold_ = FileHold();
    kept_ = play_;
    emit gameReplaced();
    startSession();
}

void SavedGames::askSave()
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

bool SavedGames::askSaveAs()
{
    const QString path = services_.files.askSavePath(window_, savesFolder());
    if (path.isEmpty())
        return false;
    // The extension is part of the name asked about: "вечер" replaces "вечер.vostal".
    const QString file = withSavedGameExtension(path);
    const QByteArray native = QFile::encodeName(file);
    if (!replaceAllowed(file, native))
        return false;
    if (!saveNative(native))
        return false;
    currentFile_ = native;
    return true;
}

bool SavedGames::replaceAllowed(const QString& path, const QByteArray& native)
{
    if (!services_.disk.exists(native))
        return true;
    if (services_.disk.writeProtected(native))
        return askReplaceProtected(native);
    const int answer = services_.messages.show(
        window_, QStringLiteral("Такой файл уже есть:\n%1\n\nЗаменить?").arg(QDir::toNativeSeparators(path)), QString(),
        MessageButtons::YesNo, MessageIcon::Question);
    return answer == kMessageYes;
}

bool SavedGames::askReplaceProtected(const QByteArray& native)
{
    const int answer = services_.messages.show(
        window_, QStringLiteral("%1\n\nФайл защищён от записи. Заменить?").arg(shown(native)), QString(),
        MessageButtons::YesNo, MessageIcon::Question);
    return answer == kMessageYes;
}

void SavedGames::askLoad()
{
    if (hasUnsavedPlay()) {
        const int answer =
            services_.messages.show(window_, QStringLiteral("Загрузить другую игру?") + playAfterReplacing(),
                                    QString(), MessageButtons::YesNo, MessageIcon::Question);
        if (answer != kMessageYes)
            return;
    }
    const QString path = services_.files.askOpenPath(window_, savesFolder());
    if (!path.isEmpty())
        load(path);
}

bool SavedGames::load(const QString& path)
{
    return loadNative(QFile::encodeName(path));
}

bool SavedGames::loadNative(const QByteArray& path)
{
    const auto result = readSavedGameAt(services_.disk, path, catalogue_);
    if (const auto* error = std::get_if<SavedGameError>(&result)) {
        showFailure(QString::fromStdString(error->message()));
        return false;
    }
    closeSession();
    play_ = std::get<PlayState>(result);
    currentFile_ = path;
    // An autosave opened is the evening being played: no copy's pruning takes it.
    openedHold_ = isAutosaveName(path.mid(path.lastIndexOf('/') + 1).toStdString()) ? services_.disk.hold(path)
                                                                                      : FileHold();
    kept_ = play_;
    emit gameReplaced();
    startSession();
    return true;
}

bool SavedGames::save(const QString& path)
{
    return saveNative(QFile::encodeName(path));
}

// A save the reader would refuse is not written: it would be lost all the same.
bool SavedGames::saveNative(const QByteArray& path)
{
    const PlayState game = play_;
    const std::string text = writeSavedGame(game, catalogue_);
    QString reason;
    if (text.size() > kSavedGameMaxBytes)
        reason = QStringLiteral("сохранение вышло больше 64 КиБ: в каталоге товаров слишком длинные названия");
    else if (const int error = services_.disk.write(path, QByteArray::fromStdString(text), true))
        reason = failureText(error);
    if (reason.isEmpty()) {
        kept_ = game;
        return true;
    }
    showFailure(QStringLiteral("Не удаётся сохранить игру в файл:\n%1\n\nПричина: %2.\n\nИгра продолжается; файл, "
                               "если он уже был, остался прежним.")
                    .arg(shown(path), reason));
    return false;
}

void SavedGames::afterPlayerChange()
{
    const int64_t now = services_.clock.monotonicMs();
    if (tracker_.due(play_, now, AutosaveOccasion::PlayerAction))
        writeAutosave(now);
}

void SavedGames::afterTick()
{
    const int64_t now = services_.clock.monotonicMs();
    if (!tracker_.intervalPassed(now))
        return;
    if (tracker_.due(play_, now, AutosaveOccasion::Tick))
        writeAutosave(now);
}

// Only the text is made here; the writer's thread puts it on disk.
void SavedGames::writeAutosave(int64_t nowMs)
{
    tracker_.writing(play_, nowMs);
    const std::string text = writeSavedGame(play_, catalogue_);
    if (text.size() > kSavedGameMaxBytes)
        return; // the player's own saves say why; an autosave the reader refuses helps no one
    if (!sessionNamed_) {
        sessionStarted_ = services_.clock.localTime();
        sessionNamed_ = true;
    }
    writer_->submit(
        {session_, QFile::encodeName(services_.disk.savesFolder()), sessionStarted_, QByteArray::fromStdString(text)});
}

void SavedGames::finishWrites()
{
    writer_->waitUntilIdle();
    takeOutcomes(false);
}

bool SavedGames::atExit()
{
    const int64_t now = services_.clock.monotonicMs();
    exitFailed_ = false;
    if (tracker_.due(play_, now, AutosaveOccasion::Exit))
        writeAutosave(now);
    writer_->waitUntilIdle();
    takeOutcomes(true);
    return !exitFailed_;
}

SavedGames::ExitChoice SavedGames::askBeforeLosingPlay()
{
    for (;;) {
        const int answer = services_.messages.show(
            window_,
            QStringLiteral("Не удаётся сохранить игру в файл:\n%1\n\nПричина: %2.\n\nСохранить игру в другое "
                           "место перед выходом?")
                .arg(shown(lastErrorPath_), failureText(lastError_)),
            QString(), MessageButtons::SaveAsQuitCancel, MessageIcon::Critical);
        if (answer == kMessageQuitUnsaved)
            return ExitChoice::QuitUnsaved;
        if (answer != kMessageSaveAs)
            return ExitChoice::Cancel;
        // Cancelled or failed (its reason shown): asked again.
        if (askSaveAs())
            return ExitChoice::SavedElsewhere;
    }
}

void SavedGames::tellLossOnStandardError()
{
    const QByteArray line = QStringLiteral("vostal: не удаётся сохранить игру в файл %1: %2\n")
                                .arg(shown(lastErrorPath_), failureText(lastError_))
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

// A failure while the game runs is shown once, until a write succeeds again:
// the next tries come at every interval, and a box each time would stop play.
// The older autosaves are all still there.
void SavedGames::takeOutcomes(bool exiting)
{
    for (const AutosaveOutcome& outcome : writer_->takeOutcomes()) {
        const bool thisSession = outcome.session == session_;
        if (outcome.error == 0) {
            if (thisSession)
                autosaveFile_ = QFile::decodeName(outcome.path);
            failureShown_ = false;
            exitFailed_ = false;
            lastError_ = 0;
            continue;
        }
        if (thisSession)
            tracker_.failed();
        lastError_ = outcome.error;
        lastErrorPath_ = outcome.path;
        if (exiting) {
            exitFailed_ = true;
            continue;
        }
        if (failureShown_)
            continue;
        failureShown_ = true;
        showFailure(QStringLiteral("Не удаётся сохранить игру автоматически в файл:\n%1\n\nПричина: %2.\n\nИгра "
                                   "продолжается; прежние автосохранения остались на месте. Игра попробует "
                                   "сохраниться снова через %3 с.")
                        .arg(shown(outcome.path), failureText(outcome.error))
                        .arg(kAutosaveIntervalMs / 1000));
    }
}

} // namespace vostal::ui
