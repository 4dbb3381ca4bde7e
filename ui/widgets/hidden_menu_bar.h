#pragma once

#include <QMenuBar>

class QAction;
class QMainWindow;
class QMenu;

namespace vostal::ui {

class EventTap;

// A main window's menu bar that stays hidden, its menus with it, until the player
// asks for it: a click the window passes on (toggleByPlayer), or the desktop's
// keys for menus, which reach it while it is hidden too. F10 and Alt alone show
// the bar with its first menu open; Alt and a menu's marked letter open that menu.
// Once the menus close, a bar that a key showed hides again. Menu and Shift+F10
// pop up the window's one context menu. The window keeps its client area's
// height and grows or shrinks by the bar.
//
// A screen reader hears the bar's entries as menus ("Игра popup menu"), and the
// entry an opened menu stands on.
class HiddenMenuBar final : public QMenuBar {
    Q_OBJECT

public:
    explicit HiddenMenuBar(QMainWindow& window);
    ~HiddenMenuBar() override;

    // Once the menus are added: hides them and the bar, and takes the keys.
    // contextMenu pops up below the focused control, or below anchor when none
    // is seen.
    void hideUntilAsked(QMenu* contextMenu, QWidget* anchor);

    // Whether the menus are shown.
    bool menusShown() const;
    // The player's own choice: the bar stays as the click leaves it.
    void toggleByPlayer();

private:
    QList<QMenu*> menus() const;
    void addMenuKeys();
    void watchMenus();
    void setMenusShown(bool shown);
    void openMenuByKey(QMenu* menu);
    void popUpContextMenuByKey();
    void hideMenusOnceClosed();
    void watchAltAlone(QEvent* event);

    QMainWindow& window_;
    QMenu* contextMenu_ = nullptr;
    QWidget* contextAnchor_ = nullptr;
    // The keys that open each menu while the bar is hidden (with it shown, the
    // bar's own Alt+letters answer them).
    QList<QAction*> letterKeys_;
    // What the bar itself and the window receive; and the whole application,
    // between Alt's press and its release.
    EventTap* barWatch_ = nullptr;
    EventTap* windowWatch_ = nullptr;
    EventTap* altWatch_ = nullptr;
    // The bar was hidden when a key showed it, and hides again once its menus close.
    bool shownByKey_ = false;
    // Alt went down with nothing else yet: its release alone opens the menus.
    bool altAlone_ = false;
};

} // namespace vostal::ui
