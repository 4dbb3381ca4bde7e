#include "ui/widgets/hidden_menu_bar.h"

#include "ui/reader/reader.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace vostal::ui {

// Hands the events an object receives to a function, and lets them go on.
class EventTap final : public QObject {
public:
    EventTap(std::function<void(QEvent*)> seen, QObject* parent) : QObject(parent), seen_(std::move(seen)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        seen_(event);
        return false;
    }

private:
    std::function<void(QEvent*)> seen_;
};

namespace {

// An entry of the menu bar as a screen reader meets it: a menu, "Игра popup
// menu" (Qt makes it a menu item, which Orca speaks as a bare name, "Игра."; a
// button menu it would call a push button), named by its caption,
// with its menu as its one child, focused while the bar stands on it.
class BarEntryAccessible final : public QAccessibleInterface {
public:
    BarEntryAccessible(QMenuBar* bar, QAction* entry) : bar_(bar), entry_(entry) {}

    bool isValid() const override { return bar_ && entry_; }
    QObject* object() const override { return entry_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && entry_->menu() ? QAccessible::queryAccessibleInterface(entry_->menu()) : nullptr;
    }
    int childCount() const override { return entry_->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && entry_->menu() && child->object() == entry_->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QString();
        return entry_->text().remove(QLatin1Char('&'));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const QRect place = bar_->actionGeometry(entry_);
        return QRect(bar_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::PopupMenu; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.hasPopup = true;
        state.focused = bar_->activeAction() == entry_;
        state.invisible = !entry_->isVisible() || !bar_->isVisible();
        state.disabled = !entry_->isEnabled();
        return state;
    }

private:
    QPointer<QMenuBar> bar_;
    QPointer<QAction> entry_;
};

// The menu bar with those entries; the rest is Qt's own widget interface.
class MenuBarAccessible final : public QAccessibleWidget {
public:
    explicit MenuBarAccessible(QMenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override { return int(bar()->actions().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAction*> entries = bar()->actions();
        if (index < 0 || index >= entries.size())
            return nullptr;
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(idOf(entries[index])))
            return known;
        auto* made = new BarEntryAccessible(bar(), entries[index]);
        QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(bar()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
    }

private:
    QMenuBar* bar() const { return static_cast<QMenuBar*>(widget()); }
    // The entry's interface once made: Qt's cache knows it by its action.
    static QAccessible::Id idOf(QAction* entry)
    {
        QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(entry);
        return cached && cached->role() == QAccessible::PopupMenu ? QAccessible::uniqueId(cached) : 0;
    }
};

QAccessibleInterface* menuBarAccessible(const QString& className, QObject* object)
{
    auto* bar = qobject_cast<HiddenMenuBar*>(object);
    return bar && className == QLatin1String("vostal::ui::HiddenMenuBar") ? new MenuBarAccessible(bar) : nullptr;
}

// Tells a screen reader the entry a menu stands on, after the menu's name
// ("Время: 1 час за 1 мин."): the reader hears of the menu opening only so.
void tellActiveMenuEntry(QMenu* menu)
{
    QAction* active = menu->activeAction();
    if (!QAccessible::isActive() || !menu->isVisible() || !active)
        return;
    QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(menu);
    if (!entries)
        return;
    tellAsFocused(entries->child(int(menu->actions().indexOf(active))), menu, menu->windowTitle());
}

QAction* firstEntry(const QMenu* menu)
{
    for (QAction* entry : menu->actions())
        if (!entry->isSeparator() && entry->isVisible())
            return entry;
    return nullptr;
}

} // namespace

HiddenMenuBar::HiddenMenuBar(QMainWindow& window) : QMenuBar(&window), window_(window)
{
    static const bool entriesHeardAsMenus = [] {
        QAccessible::installFactory(menuBarAccessible);
        return true;
    }();
    Q_UNUSED(entriesHeardAsMenus);
}

// The watches go first: nothing they see while the bar is taken down reaches it.
HiddenMenuBar::~HiddenMenuBar()
{
    delete barWatch_;
    delete windowWatch_;
    delete altWatch_;
}

QList<QMenu*> HiddenMenuBar::menus() const
{
    QList<QMenu*> menus;
    for (QAction* entry : actions())
        if (entry->menu())
            menus << entry->menu();
    return menus;
}

void HiddenMenuBar::hideUntilAsked(QMenu* contextMenu, QWidget* anchor)
{
    contextMenu_ = contextMenu;
    contextAnchor_ = anchor;
    // A reader names an open menu by its window's title, as the bar shows it.
    for (QMenu* menu : menus())
        menu->setWindowTitle(menu->title().remove(QLatin1Char('&')));
    for (QMenu* menu : menus())
        menu->menuAction()->setVisible(false);
    setVisible(false);
    addMenuKeys();
    watchMenus();
}

// The desktop's keys for menus reach them while the bar is hidden too: F10
// (and Alt alone, see watchAltAlone) shows the bar with its first menu open, as
// a click that shows the bar and then one on the menu's title would; Alt and a
// title's marked letter open that menu at once. Menu and Shift+F10 pop up the
// context menu.
void HiddenMenuBar::addMenuKeys()
{
    const auto addKey = [this](const QString& name, const QList<QKeySequence>& keys) {
        auto* action = new QAction(&window_);
        action->setObjectName(name);
        action->setShortcuts(keys);
        window_.addAction(action);
        return action;
    };
    const QList<QMenu*> all = menus();
    connect(addKey(QStringLiteral("menuBarKey"), {QKeySequence(Qt::Key_F10)}), &QAction::triggered, this,
            [this, first = all.constFirst()] { openMenuByKey(first); });
    connect(
        addKey(QStringLiteral("contextMenuKey"), {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}),
        &QAction::triggered, this, &HiddenMenuBar::popUpContextMenuByKey);
    for (QMenu* menu : all) {
        QAction* key = addKey(menu->objectName() + QStringLiteral("Key"), {QKeySequence::mnemonic(menu->title())});
        connect(key, &QAction::triggered, this, [this, menu] { openMenuByKey(menu); });
        letterKeys_ << key;
    }
}

// The bar and its menus as they open and close, and the keys that reach the window.
void HiddenMenuBar::watchMenus()
{
    const QList<QMenu*> all = menus();
    // However the menus close (an entry chosen, Escape, a click elsewhere), the
    // bar's state settles only after the event that closed them.
    const auto checkLater = [this] { QTimer::singleShot(0, this, &HiddenMenuBar::hideMenusOnceClosed); };
    for (QMenu* menu : all)
        connect(menu, &QMenu::aboutToHide, this, checkLater);
    // Going from one menu of the bar to the next, Qt gives the focus back to the
    // window's focused control once the next menu has opened, which tells a
    // screen reader of that control as if the menu had closed. The menu's entry
    // is told again once that is done.
    for (QMenu* menu : all) {
        connect(menu, &QMenu::aboutToShow, this, [menu] {
            QMetaObject::invokeMethod(
                menu, [menu] { tellActiveMenuEntry(menu); }, Qt::QueuedConnection);
        });
    }
    barWatch_ = new EventTap(
        [this](QEvent* event) {
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
                QTimer::singleShot(0, this, &HiddenMenuBar::hideMenusOnceClosed);
        },
        this);
    installEventFilter(barWatch_);
    // The window's own keys: what no control took reaches it.
    windowWatch_ = new EventTap(
        [this](QEvent* event) {
            if (event->type() == QEvent::ShortcutOverride || (event->type() == QEvent::KeyRelease && !altAlone_))
                watchAltAlone(event);
        },
        this);
    window_.installEventFilter(windowWatch_);
    altWatch_ = new EventTap([this](QEvent* event) { watchAltAlone(event); }, this);
}

bool HiddenMenuBar::menusShown() const
{
    const QList<QMenu*> all = menus();
    return !all.isEmpty() && all.constFirst()->menuAction()->isVisible();
}

// The menus appear and disappear together; the client area keeps its height and
// the window grows or shrinks by the bar instead.
void HiddenMenuBar::setMenusShown(bool shown)
{
    const QWidget* client = window_.centralWidget();
    const int clientHeight = client->height();
    for (QMenu* menu : menus())
        menu->menuAction()->setVisible(shown);
    setVisible(shown);
    // With the bar shown its own Alt+letters open the menus.
    for (QAction* key : letterKeys_)
        key->setEnabled(!shown);
    const int barHeight = shown ? sizeHint().height() : 0;
    window_.setFixedSize(client->width(), clientHeight + barHeight);
}

void HiddenMenuBar::toggleByPlayer()
{
    shownByKey_ = false;
    setMenusShown(!menusShown());
}

void HiddenMenuBar::openMenuByKey(QMenu* menu)
{
    if (!menusShown()) {
        setMenusShown(true);
        shownByKey_ = true;
    }
    setActiveAction(menu->menuAction());
}

// Opened by a key, the menu stands on its first entry, which a screen reader
// then hears; a mouse opens it on none.
void HiddenMenuBar::popUpContextMenuByKey()
{
    QWidget* focused = window_.focusWidget();
    const QWidget* at = focused && focused->isVisible() && focused != this ? focused : contextAnchor_;
    contextMenu_->popup(at->mapToGlobal(QPoint(0, at->height())));
    contextMenu_->setActiveAction(firstEntry(contextMenu_));
    tellActiveMenuEntry(contextMenu_);
}

// Open while a menu is open or the bar holds the keyboard (after Escape closed a
// menu, a title stays lit until a second Escape).
void HiddenMenuBar::hideMenusOnceClosed()
{
    if (!shownByKey_ || QApplication::activePopupWidget() != nullptr || activeAction() != nullptr)
        return;
    shownByKey_ = false;
    setMenusShown(false);
}

// Alt pressed and released with nothing between, as X11 sends it, opens the menus
// like F10 while the bar is hidden; with the bar shown, the bar answers Alt itself.
// Any other key or a mouse press in between makes it a chord, which opens nothing.
void HiddenMenuBar::watchAltAlone(QEvent* event)
{
    const auto* key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress ||
                              event->type() == QEvent::KeyRelease
                          ? static_cast<QKeyEvent*>(event)
                          : nullptr;
    const bool isAlt = key && key->key() == Qt::Key_Alt &&
                       (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (isAlt) {
            if (!altAlone_ && !key->isAutoRepeat() && !menusShown()) {
                altAlone_ = true;
                qApp->installEventFilter(altWatch_);
            }
            return;
        }
        break;
    case QEvent::KeyRelease:
        if (isAlt) {
            const bool open = altAlone_ && !menusShown();
            altAlone_ = false;
            qApp->removeEventFilter(altWatch_);
            if (open)
                openMenuByKey(menus().constFirst());
            return;
        }
        // A key released without its press seen here was pressed before Alt.
        return;
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate: break;
    default: return;
    }
    if (altAlone_) {
        altAlone_ = false;
        qApp->removeEventFilter(altWatch_);
    }
}

} // namespace vostal::ui
