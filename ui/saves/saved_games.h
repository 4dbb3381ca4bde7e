#pragma once

#include "core/autosave_rules.h"
#include "core/game_state.h"
#include "core/saved_game.h"
#include "ui/platform/services.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace vostal::ui {

class AutosaveWriter;

// Saved games as the player meets them: "Новая", "Сохранить", "Сохранить как...",
// "Загрузить" and the autosave. The main window only asks; this holds the file
// the game was saved to or loaded from, and keeps the autosave of the session
// (a run of the game, or the play since a load or a new game) in a file of its own
// in the saves folder, written as the game runs and when it ends. Files are
// reached through services.disk and time through services.clock.
class SavedGames : public QObject {
    Q_OBJECT

public:
    // play: the running game, which a load or a new game replaces whole;
    // catalogue: the names a save is checked against and written with.
    // window: the parent of every question and message.
    SavedGames(const GameCatalogue& catalogue, PlayState& play, Services& services, QWidget* window);
    ~SavedGames() override;

    // The program's own start: a new game no one has played yet, so nothing is
    // written until the player changes something.
    void startFirstSession();

    // The game menu's commands.
    void askNewGame();
    void askSave();
    // True once the game is saved where the player chose.
    bool askSaveAs();
    void askLoad();

    // Replaces the running game with the saved one; when the file is refused,
    // shows why and leaves the running game as it was.
    bool load(const QString& path);
    // The same for a path in the system's bytes, which need not be valid UTF-8.
    bool loadNative(const QByteArray& path);
    // Writes the running game to path; on failure shows the path and the reason.
    bool save(const QString& path);
    // The file "Сохранить" writes to: the last one saved or loaded, if any.
    QString currentFile() const;

    // The player just changed the game on purpose: written at once.
    void afterPlayerChange();
    // The clock ran: written when the interval has passed and the game changed.
    void afterTick();
    // The program ends: writes what is unsaved and waits until it is on disk.
    // False when it could not be written.
    bool atExit();
    // What the player chose when atExit could not keep the play.
    enum class ExitChoice { SavedElsewhere, QuitUnsaved, Cancel };
    // Asks, with the file and the reason, whether to save the game elsewhere
    // ("Сохранить как..."), to leave without it, or to go on playing.
    ExitChoice askBeforeLosingPlay();
    // The program ends without the play it had: one line on standard error, for
    // whoever started it from a terminal or a session log.
    void tellLossOnStandardError();
    // Waits for the autosaves under way and tells how they went, as the event
    // loop would once they are done.
    void finishWrites();

    // The file this session's autosave went to; empty before its first write.
    QString autosaveFile() const { return autosaveFile_; }
    // The saves folder, created when first needed; a failure is told, and the
    // dialogs then open wherever the desktop puts them.
    QString savesFolder();

signals:
    // The whole game was replaced (a load, a new game): everything shown follows.
    void gameReplaced();

private:
    bool saveNative(const QByteArray& path);
    void closeSession();
    void startSession();
    void removeStaleTemporaries();
    QString playAfterReplacing() const;
    void writeAutosave(int64_t nowMs);
    void takeOutcomes(bool exiting);
    bool hasUnsavedPlay() const;
    bool replaceAllowed(const QString& path, const QByteArray& native);
    bool askReplaceProtected(const QByteArray& native);
    void showFailure(const QString& text);

    const GameCatalogue& catalogue_;
    PlayState& play_;
    Services& services_;
    QWidget* window_;
    QByteArray currentFile_;
    // The game as last saved, loaded or begun: F6 asks before play beyond it is replaced.
    PlayState kept_;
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
