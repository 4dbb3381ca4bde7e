#pragma once

#include "core/bounded_array.h"
#include "core/game_state.h"
#include "core/shop_rules.h"
#include "ui/platform/services.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <array>
#include <initializer_list>
#include <span>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace vostal::ui::upgrade_layout {
struct PathButtons;
}

namespace vostal::ui {

class TabStrip;

// The hardware shop: thirteen pages under a tab strip. Opened modal by the main
// window, built anew at each opening from the layout, and what it shows of the
// player's possessions is rebuilt from the game state. Every rule it applies
// lives in core/shop_rules; the handlers here check, change the state through
// those rules, then refresh the display.
class frmUpgrade : public QDialog {
    Q_OBJECT

public:
    frmUpgrade(const GameCatalogue& catalogue, PlayState& play, Services& services, QWidget& owner);
    ~frmUpgrade() override;

    // Brings the buttons and texts in line with the money and possessions.
    void Update();
    // Rewrites the SCSI controller's box.
    void SCSI_Update();
    // Draws the offers anew and lists what the player owns, then shows the
    // selected page and refreshes.
    void Restock();

signals:
    // A trade changed the money; whoever shows it rewrites it.
    void moneyChanged();

public:
    // The handlers, callable as well as reached by the mouse.
    void TabStrip1_Click();
    void Timer1_Timer();
    void List2_Click(int k);
    void List3_Click(int k);
    void Command3_Click(int k);
    void Command4_Click(int k);
    void List4_Click(int index);
    void Command5_Click(int index);
    // Command1 (case), Command2 (floppy drive), Command6 (keyboard) and
    // Command7 (mouse): one handler for the buttons of every fixed path.
    void PathButton_Click(int path, int index);
    void Command8_Click();

    // Controls, named as in the layout.
    TabStrip* TabStrip1 = nullptr;
    BoundedArray<QWidget*, 1, 13> Upgrade{};
    QTimer* Timer1 = nullptr;

    BoundedArray<QLabel*, 0, 7> Label1{};
    BoundedArray<QLabel*, 0, 7> Label2{};
    BoundedArray<QListWidget*, 0, 7> List2{};
    BoundedArray<QListWidget*, 0, 7> List3{};
    BoundedArray<QLineEdit*, 0, 7> Text1{};
    BoundedArray<QPushButton*, 0, 7> Command3{};
    BoundedArray<QPushButton*, 0, 7> Command4{};

    QGroupBox* Frame1 = nullptr;
    QPushButton* Command8 = nullptr;
    QLabel* Image1 = nullptr;
    BoundedArray<QLabel*, 0, 1> Label4{};
    BoundedArray<QPushButton*, 0, pathArraySize(kCasePath) - 1> Command1{};
    BoundedArray<QPushButton*, 0, pathArraySize(kFloppyPath) - 1> Command2{};
    QListWidget* List1 = nullptr;

    BoundedArray<QLabel*, 0, 1> Label3{};
    BoundedArray<QListWidget*, 0, 1> List4{};
    BoundedArray<QPushButton*, 0, 1> Command5{};
    BoundedArray<QPlainTextEdit*, 0, 1> Text2{};

    BoundedArray<QPushButton*, 0, pathArraySize(kKeyboardPath) - 1> Command6{};
    BoundedArray<QPushButton*, 0, pathArraySize(kMousePath) - 1> Command7{};
    BoundedArray<QListWidget*, 0, 1> List5{};

private:
    // A fixed path as the window shows it: the rules' table, its button array
    // (the path's own buttons, then its idle copies), where they stand, and
    // the list its status row stands in.
    struct PathControls {
        const FixedPath* path;
        std::span<QPushButton*> buttons;
        const upgrade_layout::PathButtons* place;
        QListWidget* statusList;
    };

    void buildWindow();
    void buildComponentPage(int k);
    void buildScsiBox();
    void buildMotherboardPage(int index);
    void buildFixedPaths();
    void buildPathButtons(int path);
    QList<QListWidget*> statusLists() const;
    void showPaths();
    void focusFirstUsable(std::initializer_list<QWidget*> candidates);
    void markFocusAfterKeyboardTrade();
    void orderTabStops();
    void showMoney();
    void gatherDescribed();

    const GameCatalogue& catalogue_;
    PlayState& play_;
    Services& services_;
    std::array<PathControls, 4> paths_{};

    // A control showMoney describes, and what it says before the money.
    enum class Says { Money, MoneyAndGreyed, ScsiSentence, NothingTraded };
    struct Described {
        QWidget* control;
        Says says;
        // A status list's page's Tab stops as read, for its greyed buttons.
        QList<QWidget*> stopsAsRead;
    };
    QList<Described> described_;
    // The path buttons that are there to be seen and trade nothing when pressed.
    QList<QWidget*> tradesNothing_;
    // The words each list is named by, those a sighted player reads beside it,
    // to which showMoney adds what the list tells (see nameList).
    QHash<const QListWidget*, QString> listWords_;
};

} // namespace vostal::ui
