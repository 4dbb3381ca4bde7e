#pragma once

// ui/saves/: saving, loading and the autosave as the player meets them, and the disk under them.

#include "core/game_state.h"
#include "ui/platform/services.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

namespace vostal::ui {

class AutosaveSession;

// The game menu's commands on saved games, as the player meets them: "Новая",
// "Сохранить", "Сохранить как..." and "Загрузить", with their questions and
// dialogs, and the question when the play cannot be kept at the end. The main
// window only asks. This holds the file the game was saved to or loaded from;
// each game it puts in place of the running one begins a new session of the
// autosave.
class SaveCommands : public QObject {
    Q_OBJECT

public:
    // play: the running game, which a load or a new game replaces whole;
    // catalogue: the names a save is checked against and written with.
    // window: the parent of every question, message and dialog.
    SaveCommands(const GameCatalogue& catalogue, PlayState& play, Services& services, AutosaveSession& autosave,
                 QWidget* window);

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

    // What the player chose when the autosave could not keep the play at the end.
    enum class ExitChoice { SavedElsewhere, QuitUnsaved, Cancel };
    // Asks, with the file and the reason, whether to save the game elsewhere
    // ("Сохранить как..."), to leave without it, or to go on playing.
    ExitChoice askBeforeLosingPlay();

signals:
    // The whole game was replaced (a load, a new game): everything shown follows.
    void gameReplaced();

private:
    void replaceGame(const PlayState& game, const QByteArray& file);
    bool saveNative(const QByteArray& path);
    QString dialogFolder();
    QString playAfterReplacing() const;
    bool hasUnsavedPlay() const;
    bool replaceAllowed(const QString& path, const QByteArray& native);
    bool askReplaceProtected(const QByteArray& native);
    void showFailure(const QString& text);

    const GameCatalogue& catalogue_;
    PlayState& play_;
    Services& services_;
    AutosaveSession& autosave_;
    QWidget* window_;
    QByteArray currentFile_;
    // The game as last saved, loaded or begun: F6 asks before play beyond it is replaced.
    PlayState kept_;
};

} // namespace vostal::ui
