// The multi-row tab strip: on its own, one stop in the Tab order, the arrows and
// the window-wide Ctrl+Tab keys as a real keyboard sends them, what assistive
// tools see of it, and its edges at twice the scale; in the shop, its thirteen
// tabs reached by keyboard, its one focus mark, and what a screen reader is told.

#include "support/accessible.h"
#include "support/clicks.h"
#include "support/keys.h"
#include "support/main_window.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/widgets/tab_strip.h"
#include "ui/shop/frmUpgrade.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QStyleFactory>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

using namespace vostal;
using namespace vostal::ui;

namespace {

using test::accessible;

// A window with a line edit, the strip, and a button, in that Tab order.
// The tabs whose headers show checked: one, whatever the player did.
QList<int> checkedTabsOf(const TabStrip* strip)
{
    QList<int> tabs;
    for (int tab = 1; tab <= strip->tabCount(); ++tab) {
        if (strip->header(tab)->isChecked())
            tabs << tab;
    }
    return tabs;
}

struct StripWindow {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TabStrip* strip = nullptr;
    QPushButton* after = nullptr;

    StripWindow()
    {
        before->setObjectName("before");
        before->setGeometry(0, 0, 100, 20);
        strip = new TabStrip({"Один", "Два", "Три", "Четыре"}, 40, &window);
        strip->setGeometry(0, 30, 300, 100);
        after = new QPushButton("после", &window);
        after->setObjectName("after");
        after->setGeometry(0, 140, 100, 25);
        window.resize(320, 180);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
    }

    QList<int> checkedTabs() const { return checkedTabsOf(strip); }
};

// How long the window system may take to show a window on a busy machine.
constexpr int kExposeTimeoutMs = 60000;

// The shop as the player opens it from the main window, its strip of thirteen tabs.
struct ShopWindow : test::ShownMainWindow {
    std::unique_ptr<frmUpgrade> shop;
    TabStrip* strip = nullptr;

    ShopWindow()
    {
        shop = window.makeShop();
        strip = shop->TabStrip1;
        shop->show();
        // Active for Qt at once. Asked of the window system, the activation
        // comes back as an event at a time of the X server's choosing: under
        // the screen reader's X session on a busy machine the wait could end
        // without it (or X drop the request), and the keys, the shortcuts and
        // the focus a reader hears then had no active window. A late answer
        // from X changes nothing: the window is active already.
        if (!QTest::qWaitForWindowExposed(shop.get(), kExposeTimeoutMs))
            qWarning("the shop was not shown");
        QApplication::setActiveWindow(shop.get());
        if (QApplication::activeWindow() != shop.get())
            qWarning("the shop did not become active");
    }

    void click(QWidget* control, QPoint at) { test::clickAt(control, at); }
    void clickTab(int tab) { click(strip, strip->headerRect(tab).center()); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { test::keyToFocus(key, modifiers); }

    QList<int> checkedTabs() const { return checkedTabsOf(strip); }
    QList<int> shownPages() const
    {
        QList<int> pages;
        for (int tab = 1; tab <= 13; ++tab) {
            if (shop->Upgrade[tab]->isVisible())
                pages << tab;
        }
        return pages;
    }
};

// Records which widgets draw a focus mark, for the widgets it is set on.
class FocusMarkRecorder final : public QProxyStyle {
public:
    FocusMarkRecorder() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}
    mutable QList<const QWidget*> marked;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect)
            marked << widget;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// What assistive tools are told while it lives: each event's kind, its object,
// and for a change of state whether the selection changed.
struct AccessibilityEvent {
    QAccessible::Event type;
    const QObject* object;
    bool selectionChanged;
};

class AccessibilityEvents {
public:
    AccessibilityEvents()
    {
        events().clear();
        handler_.emplace(&record);
    }

    static QList<AccessibilityEvent>& events()
    {
        static QList<AccessibilityEvent> list;
        return list;
    }
    // The events about the objects given, in the order they came.
    static QList<AccessibilityEvent> about(const QList<const QObject*>& objects)
    {
        QList<AccessibilityEvent> found;
        for (const AccessibilityEvent& event : events()) {
            if (objects.contains(event.object))
                found << event;
        }
        return found;
    }

private:
    static void record(QAccessibleEvent* event)
    {
        bool selection = false;
        if (event->type() == QAccessible::StateChanged)
            selection = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().selected;
        events() << AccessibilityEvent{event->type(), event->object(), selection};
    }

    std::optional<test::AccessibilityHandler> handler_;
};

} // namespace

class TestTabStrip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // Tab and Shift+Tab (Backtab, as X11 sends it) enter and leave the strip
    // as one stop; no header ever takes the focus.
    void oneStopInTheTabOrder()
    {
        StripWindow w;
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.strip);
        QTest::keyClick(w.strip, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.after);
        QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.strip);
        QTest::keyClick(w.strip, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.before);
        for (int tab = 1; tab <= 4; ++tab)
            QCOMPARE(w.strip->header(tab)->focusPolicy(), Qt::NoFocus);
    }

    void arrowsSelectAndWrap_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Right") << 2 << int(Qt::Key_Right) << 3;
        QTest::newRow("Down") << 2 << int(Qt::Key_Down) << 3;
        QTest::newRow("Left") << 2 << int(Qt::Key_Left) << 1;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("Right wraps") << 4 << int(Qt::Key_Right) << 1;
        QTest::newRow("Down wraps") << 4 << int(Qt::Key_Down) << 1;
        QTest::newRow("Left wraps") << 1 << int(Qt::Key_Left) << 4;
        QTest::newRow("Up wraps") << 1 << int(Qt::Key_Up) << 4;
    }

    // Exactly one header checked (drawn raised and bold), the selected tab's,
    // and the strip reports the choice.
    void arrowsSelectAndWrap()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        StripWindow w;
        QCOMPARE(w.checkedTabs(), QList<int>({1}));
        w.strip->setSelectedTab(from);
        w.strip->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(w.strip, &TabStrip::clicked);
        QTest::keyClick(w.strip, Qt::Key(key));
        QCOMPARE(w.strip->selectedTab(), to);
        QCOMPARE(w.checkedTabs(), QList<int>({to}));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), to);
        QCOMPARE(QApplication::focusWidget(), w.strip);
    }

    // A click selects the tab under it and takes the focus to the strip.
    void clickSelectsOneTab()
    {
        StripWindow w;
        const QRect third = w.strip->headerRect(3);
        test::clickAt(w.strip, third.center());
        QCOMPARE(w.strip->selectedTab(), 3);
        QCOMPARE(w.checkedTabs(), QList<int>({3}));
        QCOMPARE(QApplication::focusWidget(), w.strip);
        // The selected header stays selected when clicked again.
        test::clickAt(w.strip, third.center());
        QCOMPARE(w.checkedTabs(), QList<int>({3}));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab anywhere in the window, with the events a
    // real keyboard sends on X11: Ctrl+Shift+Tab is Backtab with Shift and Control.
    void controlTabAnywhereInTheWindow()
    {
        StripWindow w;
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.strip->selectedTab(), 2);
        QTest::keyClick(w.before, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.strip->selectedTab(), 1);
        QTest::keyClick(w.before, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.strip->selectedTab(), 4);
        QCOMPARE(w.checkedTabs(), QList<int>({4}));
        QCOMPARE(QApplication::focusWidget(), w.before);
    }

    // X11's key mapper offers the one press in several forms; were two
    // shortcuts to match among them, they would cancel as ambiguous.
    void oneShortcutPerPress()
    {
        StripWindow w;
        const QList<QKeySequence> x11Forms{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                           QKeySequence(Qt::CTRL | Qt::Key_Backtab),
                                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)};
        int matching = 0;
        for (const QShortcut* shortcut : w.strip->findChildren<QShortcut*>()) {
            for (const QKeySequence& key : shortcut->keys()) {
                if (x11Forms.contains(key)) {
                    ++matching;
                    break;
                }
            }
        }
        QCOMPARE(matching, 1);
    }

    // As a tab bar: a page tab list of page tabs, named by their captions, the
    // selected one selected, and the focus on it while the strip has it.
    void assistiveToolsSeeAPageTabList()
    {
        StripWindow w;
        QAccessibleInterface* strip = accessible(w.strip);
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), 4);
        const QStringList names{"Один", "Два", "Три", "Четыре"};
        w.strip->setSelectedTab(2);
        w.strip->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* tab = strip->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->text(QAccessible::Name), names[i]);
            QCOMPARE(bool(tab->state().selected), i == 1);
            QCOMPARE(bool(tab->state().focused), i == 1);
            QVERIFY(tab->state().selectable);
            QVERIFY(!tab->state().checked);
        }
        QCOMPARE(strip->focusChild(), strip->child(1));
        // Pressing a tab through the tools selects it.
        QAccessibleActionInterface* action = strip->child(3)->actionInterface();
        QVERIFY(action);
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(w.strip->selectedTab(), 4);
        QVERIFY(strip->child(3)->state().selected);
        QVERIFY(!strip->child(1)->state().selected);
    }

    // In the shop, from every one of its thirteen tabs: Right, Down and Ctrl+Tab
    // reach the next tab, Left, Up and Ctrl+Shift+Tab (Backtab with Shift and
    // Control, as X11 sends it) the previous one, wrapping at the ends, with
    // the tab's page alone in view.
    void everyShopTabReachesItsNeighbours_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("tab 1") << 1 << 2 << 13;
        QTest::newRow("tab 2") << 2 << 3 << 1;
        QTest::newRow("tab 3") << 3 << 4 << 2;
        QTest::newRow("tab 4") << 4 << 5 << 3;
        QTest::newRow("tab 5") << 5 << 6 << 4;
        QTest::newRow("tab 6") << 6 << 7 << 5;
        QTest::newRow("tab 7") << 7 << 8 << 6;
        QTest::newRow("tab 8") << 8 << 9 << 7;
        QTest::newRow("tab 9") << 9 << 10 << 8;
        QTest::newRow("tab 10") << 10 << 11 << 9;
        QTest::newRow("tab 11") << 11 << 12 << 10;
        QTest::newRow("tab 12") << 12 << 13 << 11;
        QTest::newRow("tab 13") << 13 << 1 << 12;
    }

    void everyShopTabReachesItsNeighbours()
    {
        QFETCH(int, from);
        QFETCH(int, next);
        QFETCH(int, previous);
        ShopWindow w;
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int to;
        } presses[] = {
            {Qt::Key_Right, Qt::NoModifier, next},
            {Qt::Key_Down, Qt::NoModifier, next},
            {Qt::Key_Tab, Qt::ControlModifier, next},
            {Qt::Key_Left, Qt::NoModifier, previous},
            {Qt::Key_Up, Qt::NoModifier, previous},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, previous},
        };
        for (const auto& press : presses) {
            w.clickTab(from);
            w.strip->setFocus(Qt::TabFocusReason);
            QCOMPARE(w.checkedTabs(), QList<int>({from}));
            w.key(press.key, press.modifiers);
            const QString what = QKeySequence(press.key | press.modifiers).toString();
            QVERIFY2(w.strip->selectedTab() == press.to, qPrintable(what));
            QVERIFY2(w.checkedTabs() == QList<int>({press.to}), qPrintable(what));
            QVERIFY2(w.shownPages() == QList<int>({press.to}), qPrintable(what));
        }
    }

    // One focus mark in the window: on the selected header while the strip has
    // the focus, on no header (drawn or told to a screen reader) once a list has it.
    void oneFocusMarkAtATime()
    {
        ShopWindow w;
        FocusMarkRecorder recorder;
        for (int tab = 1; tab <= 13; ++tab)
            w.strip->header(tab)->setStyle(&recorder);
        const auto focusedHeaders = [&w] {
            QList<int> tabs;
            for (int tab = 1; tab <= 13; ++tab) {
                if (accessible(w.strip->header(tab))->state().focused)
                    tabs << tab;
            }
            return tabs;
        };
        const auto markedHeaders = [&w, &recorder] {
            recorder.marked.clear();
            w.shop->grab();
            QList<int> tabs;
            for (int tab = 1; tab <= 13; ++tab) {
                if (recorder.marked.contains(w.strip->header(tab)))
                    tabs << tab;
            }
            return tabs;
        };

        w.clickTab(5);
        QCOMPARE(QApplication::focusWidget(), w.strip);
        QCOMPARE(markedHeaders(), QList<int>({5}));
        QCOMPARE(focusedHeaders(), QList<int>({5}));
        QCOMPARE(accessible(w.strip)->focusChild(), accessible(w.strip->header(5)));

        QListWidget* list = w.shop->List2[2];
        QVERIFY(list && list->isVisible());
        w.click(list->viewport(), list->viewport()->rect().center());
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(markedHeaders(), QList<int>());
        QCOMPARE(focusedHeaders(), QList<int>());
        QCOMPARE(accessible(w.strip)->focusChild(), nullptr);
        for (int tab = 1; tab <= 13; ++tab)
            w.strip->header(tab)->setStyle(nullptr);
    }

    // A screen reader hears of the new tab itself, not only of the old one
    // losing it: its selection, and the focus on it wherever the strip holds it.
    void aScreenReaderIsToldOfTheNewTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fromTheStrip");
        QTest::addColumn<int>("to");
        QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier) << true << 6;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << true << 6;
        QTest::newRow("Left") << int(Qt::Key_Left) << int(Qt::NoModifier) << true << 4;
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << true << 4;
        QTest::newRow("Ctrl+Tab on the strip") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true << 6;
        QTest::newRow("Ctrl+Tab in a list") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false << 6;
        QTest::newRow("Ctrl+Shift+Tab in a list")
            << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false << 4;
    }

    void aScreenReaderIsToldOfTheNewTab()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, fromTheStrip);
        QFETCH(int, to);
        ShopWindow w;
        w.clickTab(5);
        if (!fromTheStrip) {
            QListWidget* list = w.shop->List2[2];
            w.click(list->viewport(), list->viewport()->rect().center());
            QCOMPARE(QApplication::focusWidget(), list);
        }
        QList<const QObject*> headers;
        for (int tab = 1; tab <= 13; ++tab)
            headers << w.strip->header(tab);
        const QObject* newTab = w.strip->header(to);

        AccessibilityEvents told;
        if (!QAccessible::isActive())
            QSKIP("Qt sends accessibility events only where a screen reader could listen: "
                  "test_tab_strip.screen_reader runs this under X with the AT-SPI bus");
        w.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.strip->selectedTab(), to);
        QStringList heard;
        for (const AccessibilityEvent& event : AccessibilityEvents::about(headers)) {
            const QString name = event.object->objectName();
            if (event.type == QAccessible::Focus)
                heard << "focus " + name;
            else if (event.type == QAccessible::StateChanged && event.selectionChanged)
                heard << "selection " + name;
        }
        // The focus follows the new tab wherever the strip holds it, also when a
        // key from a list hid the list's page and the strip took the focus.
        const bool stripHasFocus = QApplication::focusWidget() == w.strip;
        if (fromTheStrip)
            QVERIFY(stripHasFocus);
        const QString newName = newTab->objectName();
        QVERIFY2(heard.contains("selection " + newName), qPrintable(heard.join(", ")));
        QVERIFY2(heard.contains("selection tab(5)"), qPrintable(heard.join(", ")));
        QCOMPARE(heard.filter("focus "), stripHasFocus ? QStringList{"focus " + newName} : QStringList());
        if (stripHasFocus)
            QCOMPARE(heard.last(), "focus " + newName);
    }

    // At twice the scale every edge of the strip is one device pixel wide, as
    // the style draws the edges of buttons and lists.
    void edgesOneDevicePixelAtScaleTwo()
    {
        StripWindow w;
        QImage image(w.strip->size() * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::magenta);
        w.strip->render(&image, {}, {}, QWidget::DrawChildren);
        const QPalette& pal = w.strip->palette();
        const QRgb light = pal.color(QPalette::Light).rgb(), button = pal.color(QPalette::Button).rgb();
        const QRgb shadow = pal.color(QPalette::Shadow).rgb(), dark = pal.color(QPalette::Dark).rgb();
        const int mid = image.height() * 3 / 4, right = image.width() - 1, bottom = image.height() - 1;
        // The panel: lit left edge, then its face; shadow and dark at the right and the bottom.
        QCOMPARE(image.pixel(0, mid), light);
        QCOMPARE(image.pixel(1, mid), button);
        QCOMPARE(image.pixel(right, mid), shadow);
        QCOMPARE(image.pixel(right - 1, mid), dark);
        QCOMPARE(image.pixel(right - 2, mid), button);
        QCOMPARE(image.pixel(image.width() / 2, bottom), shadow);
        QCOMPARE(image.pixel(image.width() / 2, bottom - 1), dark);
        QCOMPARE(image.pixel(image.width() / 2, bottom - 2), button);
        // The selected header's lit top edge and its right shadow.
        const QRect first = w.strip->headerRect(1);
        const int x = first.center().x() * 2;
        QCOMPARE(image.pixel(x, 0), light);
        QCOMPARE(image.pixel(x, 1), button);
        const int y = first.center().y() * 2, edge = (first.right() + 1) * 2 - 1;
        QCOMPARE(image.pixel(edge, y), shadow);
        QCOMPARE(image.pixel(edge - 1, y), dark);
        QCOMPARE(image.pixel(edge - 2, y), button);
        // An unselected header's left edge.
        const int left = w.strip->headerRect(2).left() * 2;
        QCOMPARE(image.pixel(left, y), light);
        QCOMPARE(image.pixel(left + 1, y), button);
    }
};

QTEST_MAIN(TestTabStrip)
#include "test_tab_strip.moc"
