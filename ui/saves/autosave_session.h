#pragma once

#include "core/autosave_rules.h"
#include "core/game_state.h"
#include "ui/platform/services.h"
#include "ui/saves/save_files.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace vostal::ui {

class AutosaveWriter;

// The autosave of the running game. A session (a run of the game, or the play
// since a load or a new game) keeps its autosave in a file of its own in the
// saves folder, written when the player changes the game, as the clock runs and
// when the game is replaced or ends. The writing is done on the writer's thread;
// a failure is told once, until a write succeeds again. Files are reached
// through services.disk and time through services.clock.
class AutosaveSession : public QObject {
    Q_OBJECT

public:
    // play: the running game, written as it is; catalogue: the names it is
    // written with. window: the parent of the failure's message.
    AutosaveSession(const GameCatalogue& catalogue, const PlayState& play, Services& services, QWidget* window);
    ~AutosaveSession() override;

    // The program's own start: a session on a new game, and what writes killed
    // halfway left in the saves folder removed.
    void startFirst();
    // The running game is about to be replaced: its last moments go to its own
    // autosave, as at an ending.
    void close();
    // A session begins on the game the play now holds, which is on disk already
    // (loadedFrom, the file it was loaded from) or a new game (loadedFrom empty):
    // nothing is written until the player plays. An autosave loaded is held while
    // it is played, so no copy of the game deletes it.
    void start(const QByteArray& loadedFrom);

    // The player just changed the game on purpose: written at once.
    void afterPlayerChange();
    // The clock ran: written when the interval has passed and the game changed.
    void afterTick();
    // The program ends: writes what is unsaved and waits until it is on disk.
    // False when it could not be written.
    bool atExit();
    // Waits for the autosaves under way and tells how they went, as the event
    // loop would once they are done.
    void finishWrites();

    // Whether the session's play went beyond the game it began with.
    bool playSinceStart() const;
    // Whether the last autosave failed; then the file and the reason, in the
    // player's words.
    bool failing() const { return lastError_ != 0; }
    QString failedFile() const;
    QString failureReasonText() const;
    // The program ends without the play it had: one line on standard error, for
    // whoever started it from a terminal or a session log.
    void tellLossOnStandardError();

    // The file this session's autosave went to; empty before its first write.
    QString autosaveFile() const { return autosaveFile_; }

private:
    void removeStaleTemporaries();
    void write(int64_t nowMs);
    void takeOutcomes(bool exiting);

    const GameCatalogue& catalogue_;
    const PlayState& play_;
    Services& services_;
    QWidget* window_;
    AutosaveTracker tracker_;
    uint64_t session_ = 0;
    bool sessionNamed_ = false;
    LocalTime sessionStarted_;
    QString autosaveFile_;
    bool failureShown_ = false;
    bool exitFailed_ = false;
    // The last autosave failed, with this error, at this path.
    int lastError_ = 0;
    QByteArray lastErrorPath_;
    // The autosave the running game was loaded from, held so that no copy of the
    // game deletes it while it is the one being played.
    FileHold openedHold_;
    std::unique_ptr<AutosaveWriter> writer_;
};

} // namespace vostal::ui
