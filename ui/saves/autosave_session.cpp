#include "ui/saves/autosave_session.h"

#include "core/saved_game.h"
#include "ui/saves/autosave_writer.h"

#include <QFile>
#include <QWidget>

#include <cstdio>

namespace vostal::ui {

AutosaveSession::AutosaveSession(const GameCatalogue& catalogue, const PlayState& play, Services& services,
                                 QWidget* window)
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

AutosaveSession::~AutosaveSession() = default;

void AutosaveSession::startFirst()
{
    start(QByteArray());
    removeStaleTemporaries();
}

// What a write killed halfway left behind; the folder is not made for this.
void AutosaveSession::removeStaleTemporaries()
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

void AutosaveSession::close()
{
    const int64_t now = services_.clock.monotonicMs();
    if (tracker_.due(play_, now, AutosaveOccasion::Exit))
        write(now);
}

void AutosaveSession::start(const QByteArray& loadedFrom)
{
    // An autosave opened is the evening being played: no copy's pruning takes it.
    openedHold_ = isAutosaveName(loadedFrom.mid(loadedFrom.lastIndexOf('/') + 1).toStdString())
                      ? services_.disk.hold(loadedFrom)
                      : FileHold();
    ++session_;
    sessionNamed_ = false;
    autosaveFile_.clear();
    tracker_.startSession(play_, services_.clock.monotonicMs());
}

bool AutosaveSession::playSinceStart() const
{
    return tracker_.playSince(play_);
}

QString AutosaveSession::failedFile() const
{
    return shownPath(lastErrorPath_);
}

QString AutosaveSession::failureReasonText() const
{
    return failureText(lastError_);
}

void AutosaveSession::afterPlayerChange()
{
    const int64_t now = services_.clock.monotonicMs();
    if (tracker_.due(play_, now, AutosaveOccasion::PlayerAction))
        write(now);
}

void AutosaveSession::afterTick()
{
    const int64_t now = services_.clock.monotonicMs();
    if (!tracker_.intervalPassed(now))
        return;
    if (tracker_.due(play_, now, AutosaveOccasion::Tick))
        write(now);
}

// Only the text is made here; the writer's thread puts it on disk.
void AutosaveSession::write(int64_t nowMs)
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

void AutosaveSession::finishWrites()
{
    writer_->waitUntilIdle();
    takeOutcomes(false);
}

bool AutosaveSession::atExit()
{
    const int64_t now = services_.clock.monotonicMs();
    exitFailed_ = false;
    if (tracker_.due(play_, now, AutosaveOccasion::Exit))
        write(now);
    writer_->waitUntilIdle();
    takeOutcomes(true);
    return !exitFailed_;
}

void AutosaveSession::tellLossOnStandardError()
{
    const QByteArray line = QStringLiteral("vostal: не удаётся сохранить игру в файл %1: %2\n")
                                .arg(failedFile(), failureReasonText())
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
}

// A failure while the game runs is shown once, until a write succeeds again:
// the next tries come at every interval, and a box each time would stop play.
// The older autosaves are all still there.
void AutosaveSession::takeOutcomes(bool exiting)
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
        services_.messages.show(window_,
                                QStringLiteral("Не удаётся сохранить игру автоматически в файл:\n%1\n\nПричина: "
                                               "%2.\n\nИгра продолжается; прежние автосохранения остались на месте. "
                                               "Игра попробует сохраниться снова через %3 с.")
                                    .arg(shownPath(outcome.path), failureText(outcome.error))
                                    .arg(kAutosaveIntervalMs / 1000),
                                QString(), MessageButtons::Ok, MessageIcon::Critical);
    }
}

} // namespace vostal::ui
