// The multi-row tab strip on its own: one stop in the Tab order, the arrows and
// the window-wide Ctrl+Tab keys as a real keyboard sends them, what assistive
// tools see of it, and its edges at twice the scale.

#include "ui/services/application.h"
#include "ui/services/tab_strip.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>
#include <QtTest>

using namespace vostal::ui;

namespace {

// A window with a line edit, the strip, and a button, in that Tab order.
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

    QList<int> checkedTabs() const
    {
        QList<int> tabs;
        for (int tab = 1; tab <= strip->tabCount(); ++tab) {
            if (strip->header(tab)->isChecked())
                tabs << tab;
        }
        return tabs;
    }
};

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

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
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, w.strip->mapTo(&w.window, third.center()));
        QCOMPARE(w.strip->selectedTab(), 3);
        QCOMPARE(w.checkedTabs(), QList<int>({3}));
        QCOMPARE(QApplication::focusWidget(), w.strip);
        // The selected header stays selected when clicked again.
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, w.strip->mapTo(&w.window, third.center()));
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
