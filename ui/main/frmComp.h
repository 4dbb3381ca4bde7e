#pragma once

#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/tick_pacer.h"
#include "ui/main/frmClock.h"
#include "ui/platform/services.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;

namespace vostal::ui {

class AutosaveSession;
class GraphicalButton;
class HiddenMenuBar;
class SaveCommands;
class WindowSurface;
class PictureBox;
class frmUpgrade;

// The main window: the player's computer, the way into the shop and the lottery,
// the game clock and the time menu.
class frmComp : public QMainWindow {
    Q_OBJECT

public:
    // catalogue: read at start-up, never changed; play: the running game, which
    // the window's handlers, the shop and the saved games change.
    frmComp(const GameCatalogue& catalogue, PlayState& play, Services& services, QWidget* parent = nullptr);
    ~frmComp() override;

    // The Timer event of Timer1: runs the game minutes the pacer says are due by
    // services.clock, which tests and benchmarks move instead of waiting.
    void Timer1_Timer();
    // One game minute; Timer1_Timer and a few handlers run it.
    void clockTick();
    // Rewrites the money row from the play, and the window's name that a screen
    // reader hears with it; after a trade in the shop, and at each game hour.
    void writeMoneyRow();
    // The clock window, loaded hidden with the current time when it is not loaded.
    frmClock& clockWindow();
    // The clock window if it is loaded, without loading it.
    frmClock* loadedClockWindow() const { return clock_; }

    // Ends the program: every window closes with this one. When the play cannot
    // be written, the player is asked first.
    void endProgram();
    // The same, asking nothing, for a signal to end (a logout, a shutdown): no one
    // may be there to answer. The exit status and standard error tell of a loss.
    void endWithoutQuestion();
    // Once the window has closed: the program's exit status (1 when the play could
    // not be written). An ending asked for before the event loop runs (a signal
    // while start-up's message box is open) is seen here.
    std::optional<int> exitStatus() const { return exitStatus_; }

    // Shows the whole game state again, as after a load or a new game: the
    // status rows, the clock window's texts, the speed's check mark and the timer.
    void showWholeState();
    // Saving and loading, which the game menu's commands only ask.
    SaveCommands& saveCommands() { return *saveCommands_; }
    // The autosave of the running game.
    AutosaveSession& autosave() { return *autosave_; }

    // The shop over this window, on the running game, not yet shown: a trade
    // rewrites the money row and is written to the autosave at once. Built anew
    // for each opening ("Апгрейд железа" runs it modal).
    std::unique_ptr<frmUpgrade> makeShop();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildSurface();
    void buildLeisureFrame();
    void buildStatusFrame();
    void buildGameFrame();
    void buildSoftwareFrame();
    void buildConfigurationFrame();
    void connectListsForReaders();
    void buildGameMenu();
    void buildMenus();
    void fillLists();
    void load();
    void tileBackground();
    void writeDateRow();
    void nameWindowForReaders();

    void setClockInterval(int intervalMs);
    void onSurfaceClick();
    void onGameControlHover(int index);
    void onTimeSpeedChosen(int index);
    void onLotteryClick();
    void onUpgradeClick();
    void onClockMenu();
    void onShopTrade();

    const GameCatalogue& catalogue_;
    PlayState& play_;
    Services& services_;
    TickPacer pacer_;
    QPointer<frmClock> clock_;
    AutosaveSession* autosave_ = nullptr;
    SaveCommands* saveCommands_ = nullptr;
    std::optional<int> exitStatus_;
    bool askAtEnd_ = true;
    bool askingAtEnd_ = false;

public:
    // Controls, named as in the layout.
    QTimer* Timer1 = nullptr;
    PictureBox* Picture1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    GraphicalButton* Command1 = nullptr;
    GraphicalButton* Command2 = nullptr;
    GraphicalButton* Command3 = nullptr;
    GraphicalButton* Command4 = nullptr;
    GraphicalButton* Command5 = nullptr;
    GraphicalButton* Command6 = nullptr;
    GraphicalButton* Command7 = nullptr;
    GraphicalButton* Command8 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    std::array<QListWidget*, 2> List1{};
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* List4 = nullptr;
    QListWidget* List5 = nullptr;

    QMenu* mnGame = nullptr;
    QAction* mnNew = nullptr;
    QAction* mnSave = nullptr;
    QAction* mnSaveAs = nullptr;
    QAction* mnLoad = nullptr;
    QAction* mnExit = nullptr;
    QMenu* mnVel = nullptr;
    std::array<QAction*, kTimeSpeeds.size()> mnt{};
    QAction* mnClock = nullptr;

private:
    WindowSurface* surface_ = nullptr;
    HiddenMenuBar* menuBar_ = nullptr;
    std::array<GraphicalButton*, 4> gameControls_{};
};

} // namespace vostal::ui
