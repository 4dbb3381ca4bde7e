// The hardware shop as the player meets it: a real window under the offscreen
// platform, clicked at each control's place so that stacking and hidden buttons
// are part of what is tested, with a scripted random source and a fixture
// catalogue whose chances and prices each test sets.

#include "support/whole_game.h"
#include "support/clicks.h"
#include "support/offers.h"
#include "support/rows.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/tab_strip.h"
#include "ui/look/twips.h"
#include "ui/shop/frmUpgrade.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <initializer_list>
#include <memory>

using namespace vostal;
using namespace vostal::ui;

namespace {

using test::offerOnly;

// Everything one test needs, built in dependency order: the window takes references to the game's
// catalogue, play and services, and the shop is made by the window. C++ destroys members in
// reverse, so the shop goes first, then the window, then the game; keep the declarations in this
// order. Each test makes its own fixture, so a trade in one test is not seen by another.
struct ShopFixture {
    test::StartedGame game;
    frmComp window{game.catalogue, game.play, game.fakes.services};
    std::unique_ptr<frmUpgrade> shop;

    // Starts each test from a bare market: the four draw-based categories offer nothing until a
    // test calls offerOnly with the entries it wants. Tests change the state through state()
    // before open(), because the shop draws its offers and fills its lists while it is being
    // opened.
    ShopFixture()
    {
        // The main window's clock is stopped so that its money row changes through a trade and not
        // through a tick. The tests that read moneyRow() right after a click rely on this. The
        // shop has a timer of its own, which stays running at 5000 ms.
        window.Timer1->stop();
        test::WholeGame& s = game.state;
        offerOnly(s.Monitors, {});
        offerOnly(s.Processors, {});
        offerOnly(s.MemoryModules, {});
        offerOnly(s.HardDisks, {});
        // A price that does not divide evenly by ten, so the sale price shows its rounding: 125 *
        // 9 / 10 is 112 after the fraction is dropped. The captions "за $125" and "за $112" in the
        // tests below come from this number.
        s.ScsiController.Price = 125;
    }

    test::WholeGame& state() { return game.state; }

    // Makes a new shop and shows it, as often as a test likes. Assigning to the unique_ptr
    // destroys the shop opened before, after the new one has been made, so a reference returned by
    // an earlier open() must not be used once open() is called again.
    frmUpgrade& open()
    {
        shop = window.makeShop();
        shop->show();
        // Keyboard tests go through QApplication::focusWidget(), which is null while no window of
        // the program is active. A timeout here gives a warning and no failure, so tests that use
        // just the mouse can still run; a keyboard test then fails in key().
        shop->activateWindow();
        if (!QTest::qWaitForWindowActive(shop.get()))
            qWarning("the shop did not become active");
        return *shop;
    }

    // A click as the player makes it: through the window, at the control's centre.
    void click(QWidget* control) { test::click(control); }
    void clickRow(QListWidget* list, int row) { test::clickRow(list, row); }
    // Takes the tab's number, counted from 1, and clicks the middle of its header in the strip's
    // own coordinates. The page change therefore comes from the same mouse event a player would
    // cause, not from a call that sets the tab.
    void clickTab(int tab) { test::clickAt(shop->TabStrip1, shop->TabStrip1->headerRect(tab).center()); }

    // What the player sees at a control's place: the topmost control there.
    QWidget* seenAt(QWidget* control) const
    {
        // The control passed in just names a place and may itself be hidden, since a hidden widget
        // keeps its geometry; childAt skips hidden widgets and returns the topmost visible one. So
        // seenAt(Command6[0]) answers Command6[2] once that button has taken the place. It returns
        // the deepest child, which for a list is its viewport and not the list, and null where
        // nothing is.
        return shop->childAt(control->mapTo(shop.get(), control->rect().center()));
    }

    // Read from the main window, not from the state, so comparing it after a trade proves that the
    // trade also reached the window behind the shop. The row holds the amount with its sign, such
    // as "$875".
    QString moneyRow() const { return window.List5->item(1)->text(); }

    // A key as the keyboard sends it, to whatever holds the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whatever has the focus at this moment, so a row of calls follows the
        // focus as it moves. The QVERIFY in this helper returns from the helper alone: with no
        // focus the failure is recorded, but the calling test runs on to its next line.
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
    }

    QString focusName() const
    {
        // An empty name stands for no focus at all, so a comparison fails with readable text
        // instead of reading through a null pointer. The names have the form "List2(0)", the array
        // and its index, as the data tables write them.
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
};

// A caption as the button shows it: "&&" is drawn as "&".
QString shownCaption(const QAbstractButton* button)
{
    return QString(button->text()).replace(QLatin1String("&&"), QLatin1String("&"));
}

using test::rows;

// What a screen reader is told of a control: its accessible name and description.
QString accessibleText(QWidget* control, QAccessible::Text kind)
{
    // The marker text keeps a missing interface apart from an empty answer. That matters because
    // moneyLeftHeardAfterATrade expects an empty description from a list, and a control without an
    // interface must not pass for one.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(kind) : QStringLiteral("<no interface>");
}

// What a screen reader is told of a row beside its text.
QString rowDescription(QListWidget* list, int row)
{
    // Uses the row number as the index of the list's accessible child. A row past the end gives a
    // marker with its number, which shows in the failure message which row was missing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    if (!accessible || row >= accessible->childCount())
        return QStringLiteral("<no row %1>").arg(row);
    return accessible->child(row)->text(QAccessible::Description);
}

// Records a control's accessible name each time it takes the focus: what a
// screen reader, told of the focus right after, reads.
class NamesAtFocus : public QObject {
public:
    // Hooks in as an event filter, which Qt calls before the control handles the event. The name
    // stored is thus the one in force at the instant the focus arrives; a name set a moment later,
    // as a reaction to the focus, would not be recorded. Qt drops the filter by itself when this
    // object is destroyed.
    explicit NamesAtFocus(QWidget* control) : control_(control) { control->installEventFilter(this); }

    QStringList heard;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == control_ && event->type() == QEvent::FocusIn)
            heard << accessibleText(control_, QAccessible::Name);
        // Returning false passes the event on, so the control takes the focus and draws itself as
        // it would without the observer. Returning true would swallow the event and change what is
        // being tested.
        return false;
    }

private:
    QWidget* control_;
};

// The rows the player sees highlighted.
QList<int> selectedRows(const QListWidget* list)
{
    // Built by walking the rows, so the result is in ascending order and can be compared with a
    // literal list. It goes by each item's selected state and not by currentRow(), because a row
    // can be current without being highlighted.
    QList<int> selected;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            selected << row;
    }
    return selected;
}

// Whether a row shows the focus mark, the dotted line round it: the row's
// right edge, which no row's text reaches, is then not all the list's white.
bool rowMarked(QListWidget* list, int row)
{
    // Works on the pixels actually painted, so it proves the mark is drawn and not merely that
    // some flag is set. Any colour but white at the edge counts, so the highlight of a selected
    // row could pass for a mark; focusAfterAPress therefore checks that nothing is selected before
    // it asks.
    const QImage shown = list->viewport()->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    // Only what is scrolled into view can be seen; the edge is the row's last
    // device pixel at any scale.
    const QRect place = list->visualItemRect(list->item(row)) & list->viewport()->rect();
    // QRect::right() is the last pixel inside the rectangle, so the width ends at right() + 1. For
    // a right() of 164 this gives 164 at scale 1 and 165 * 2 - 1 = 329 at scale 2, the last device
    // pixel in both cases. Scaling right() itself would give 328 at scale 2, one pixel short.
    const int edge = qRound((place.right() + 1) * scale) - 1;
    // Covers the visible height of the row in device pixels, the end excluded. A row scrolled out
    // of view has an empty intersection with the viewport, its top at 0 and its bottom at -1, so
    // the loop makes no turn and the row counts as not marked.
    for (int y = qRound(place.top() * scale); y < qRound((place.bottom() + 1) * scale); ++y) {
        // One coloured pixel is enough, because a dotted line leaves white gaps between its dots.
        // Asking for a full line of colour would miss the mark.
        if (shown.pixelColor(edge, y) != QColor(Qt::white))
            return true;
    }
    return false;
}

// Gives the catalogue index stored with each row, in row order. Lists show just some of the
// catalogue's entries, so row and index differ: with monitors 2, 4 and 9 owned, rows 0, 1 and 2
// carry 2, 4 and 9.
QList<int> itemData(const QListWidget* list)
{
    QList<int> data;
    for (int i = 0; i < list->count(); ++i)
        data << list->item(i)->data(Qt::UserRole).toInt();
    return data;
}

} // namespace

// Each slot sets up the state, opens the shop, acts through clicks and keys, and then checks three
// places: the game's state, the shop's controls and the main window's money row. Slots ending in
// _data fill the table for the slot of the same name, which runs once per row. Where a test needs
// the periodic refresh it calls Timer1_Timer() itself, so no test waits the five seconds of the
// shop's timer.
class TestFrmUpgrade : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test, so the application is set up before any
    // window or font is made. Geometry and text widths are checked below, which makes this step
    // matter to nearly the whole suite.
    void initTestCase() { setUpApplication(*qApp); }

    // Pins the state the shop has before anything is touched. With no row selected both trade
    // buttons show "$0" and are disabled, and the description is empty;
    // reopeningStartsFromTheLayoutAndShowsPossessions expects the same captions from a second
    // shop.
    void opensOnTheMonitorsPageAsLaidOut()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        QCOMPARE(shop.windowHandle()->title(), QStringLiteral("Апгрейд вашей техники"));
        QCOMPARE(shop.size(), QSize(402, 299));
        // Equal minimum and maximum sizes are what stops the player from resizing the window. The
        // controls have fixed places, as the rectangles further down show.
        QCOMPARE(shop.minimumSize(), shop.maximumSize());
        QVERIFY(shop.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!shop.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!shop.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(shop.TabStrip1->selectedTab(), 1);
        // Tabs and pages are counted from 1, while the arrays of lists and buttons are counted
        // from 0: page 1 holds List2[0], Command3[0] and Text1[0]. Mixing the two counts is the
        // easiest mistake to make when adding a test here.
        for (int tab = 1; tab <= 13; ++tab) {
            QCOMPARE(shop.Upgrade[tab]->isVisible(), tab == 1);
            QCOMPARE(shop.TabStrip1->header(tab)->isChecked(), tab == 1); // drawn selected
        }
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $0"));
        QCOMPARE(shop.Command4[0]->text(), QStringLiteral("Продать за $0"));
        QVERIFY(!shop.Command3[0]->isEnabled());
        QVERIFY(!shop.Command4[0]->isEnabled());
        QCOMPARE(shop.Label1[0]->text(), QStringLiteral("Доступные в продаже"));
        QCOMPARE(shop.Label2[0]->text(), QStringLiteral("Ваши мониторы"));
        QVERIFY(shop.Text1[0]->text().isEmpty());
        QCOMPARE(shop.Timer1->interval(), 5000);
        QVERIFY(shop.Timer1->isActive());
        // Places, from the layout's twips (15 to a pixel).
        QCOMPARE(shop.TabStrip1->geometry(), QRect(8, 8, 385, 281));
        // Each geometry is relative to the control's parent. The page stands at 16, 72 in the
        // window, so List2[0] at 8, 16 on the page appears at 24, 88 in the window.
        QCOMPARE(shop.Upgrade[1]->geometry(), QRect(16, 72, 369, 209));
        QCOMPARE(shop.List2[0]->geometry(), QRect(8, 16, 169, 108));
        QCOMPARE(shop.List3[0]->geometry(), QRect(192, 16, 169, 108));
        QCOMPARE(shop.Text1[0]->geometry(), QRect(8, 136, 353, 19));
        QCOMPARE(shop.Command3[0]->geometry(), QRect(8, 168, 121, 25));
        QCOMPARE(shop.Command4[0]->geometry(), QRect(240, 168, 121, 25));
        QCOMPARE(shop.Command8->parentWidget(), shop.Frame1);
        QCOMPARE(shop.Frame1->title(), QStringLiteral("Контроллер SCSI"));
        // Compared in device-independent units, so the check holds at any screen scale.
        // scsiPictureAtTheScreensDensity looks at the real pixel count.
        QCOMPARE(shop.Image1->pixmap().deviceIndependentSize(), QSizeF(90, 96));
    }

    // Every header is whole and readable within the band above the pages, and
    // every tab's caption reaches the player, by mouse or by keyboard.
    void tabHeadersWholeInTheirBand()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        const QStringList captions{"Монитор",
                                   "Корпус",
                                   "Материнка",
                                   "Процессор",
                                   "Память",
                                   "Винчестер",
                                   "Видеокарта",
                                   "Аудиокарта",
                                   "Сети",
                                   "Лазерные приводы",
                                   "Устройства ввода",
                                   "Аудиосистема",
                                   "Микрофон и видеокамера"};
        // Finds the strip's buttons by type, so the count also proves that the strip holds no
        // button beyond the thirteen headers. Each header is then fetched by its object name,
        // "tab(1)" to "tab(13)".
        const auto headers = shop.TabStrip1->findChildren<QAbstractButton*>();
        QCOMPARE(headers.size(), 13);
        for (int tab = 1; tab <= 13; ++tab) {
            auto* header = shop.TabStrip1->findChild<QAbstractButton*>(QStringLiteral("tab(%1)").arg(tab));
            QVERIFY(header);
            QCOMPARE(header->text(), captions[tab - 1]);
            QCOMPARE(header->accessibleName(), captions[tab - 1]);
            const QRect place = shop.TabStrip1->headerRect(tab);
            // The strip starts at 8 and the pages at 72, which leaves 72 - 8 = 64 pixels for the
            // headers. A header reaching lower would be under a page. The 385 in the next check is
            // the width of the strip.
            QVERIFY2(place.top() >= 0 && place.bottom() < 64, qPrintable(captions[tab - 1]));
            QVERIFY(place.left() >= 0 && place.right() < 385);
            // The width is measured in bold, the wider face, with 4 pixels to spare, so a caption
            // still fits if its header is drawn bold. The font is a copy; the header itself is not
            // changed.
            QFont bold = header->font();
            bold.setBold(true);
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(captions[tab - 1]) + 4 <= place.width(),
                     qPrintable(captions[tab - 1]));
        }
    }

    // The money is changed directly in the state, which the shop is not told about, so the button
    // can change only when a refresh runs. The floppy drive costs 15: at 14 its button starts
    // disabled, and it is enabled after the switch to tab 6 although that button is on another
    // page.
    void tabSwitchShowsOnePageAndRefreshes()
    {
        ShopFixture f;
        f.state().Money = 14;
        frmUpgrade& shop = f.open();
        QVERIFY(!shop.Command2[0]->isEnabled());
        f.state().Money = 15;
        f.clickTab(6);
        QCOMPARE(shop.TabStrip1->selectedTab(), 6);
        for (int tab = 1; tab <= 13; ++tab)
            QCOMPARE(shop.Upgrade[tab]->isVisible(), tab == 6);
        QVERIFY(shop.Command2[0]->isEnabled()); // the switch ran the refresh
        f.clickTab(2);
        QVERIFY(shop.Upgrade[2]->isVisible());
        QVERIFY(!shop.Upgrade[6]->isVisible());
    }

    // Ctrl+Tab and Ctrl+Shift+Tab (Backtab with Shift and Control, as X11
    // sends it) from a list on the page; the arrows on the strip, wrapping.
    void keyboardSwitchesTabs()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        // The first Ctrl+Tab hides this list with its page, so the next keys are sent from
        // wherever the focus fell. The tabs then go 1, 2, 1 and round to 13 backwards; Right goes
        // from 13 to 1 and Up from 1 back to 13.
        shop.List2[0]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(shop.TabStrip1->selectedTab(), 2);
        QVERIFY(shop.Upgrade[2]->isVisible());
        f.key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        f.key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shop.TabStrip1->selectedTab(), 13);
        QVERIFY(shop.Upgrade[13]->isVisible());
        shop.TabStrip1->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Right);
        QCOMPARE(shop.TabStrip1->selectedTab(), 1);
        QVERIFY(shop.Upgrade[1]->isVisible());
        f.key(Qt::Key_Up);
        QCOMPARE(shop.TabStrip1->selectedTab(), 13);
    }

    // The strip is one stop: Tab from it enters the page, and the round
    // through the monitors page (its buttons disabled) comes back to it.
    void tabOrderThroughThePage()
    {
        ShopFixture f;
        // With one offer and nothing selected, both trade buttons are disabled, and Qt gives a
        // disabled button no Tab stop. The list of owned monitors is a stop although it is empty.
        // That makes three stops on the page, and the fourth press returns to the strip.
        offerOnly(f.state().Monitors, {3});
        f.state().Monitors[3].Price = 125;
        frmUpgrade& shop = f.open();
        shop.TabStrip1->setFocus(Qt::TabFocusReason);
        QStringList round;
        for (int i = 0; i < 4; ++i) {
            f.key(Qt::Key_Tab);
            round << f.focusName();
        }
        QCOMPARE(round, QStringList({"List2(0)", "List3(0)", "Text1(0)", "TabStrip1"}));
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(f.focusName(), QStringLiteral("Text1(0)"));
        // Tab into the offers makes a row current, not selected: nothing to buy yet.
        shop.TabStrip1->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focusName(), QStringLiteral("List2(0)"));
        QVERIFY(shop.List2[0]->selectedItems().isEmpty());
        QVERIFY(shop.Text1[0]->text().isEmpty());
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $0"));
        QVERIFY(!shop.Command3[0]->isEnabled());
        // Space selects it.
        f.key(Qt::Key_Space);
        QCOMPARE(shop.List2[0]->selectedItems().size(), 1);
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $125"));
        QVERIFY(shop.Command3[0]->isEnabled());
    }

    // Tab stops only at what the player sees, in the order the page is read:
    // top to bottom, left to right; Shift+Tab goes the same way back.
    void tabOrderAsEachPageIsRead_data()
    {
        // The stops are those inside the page; the strip before and after them is added by the
        // test itself. The case level and the floppy drive decide which of the stacked buttons is
        // in view: level 3 with a drive owned puts Command1(3) and Command2(1) there in place of
        // Command1(0) and Command2(0).
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("caseLevel");
        QTest::addColumn<bool>("floppy");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("case page") << 2 << 0 << false
                                   << QStringList({"Command1(0)", "List1", "Command2(0)", "Command8"});
        QTest::newRow("case page, Full Tower next, floppy owned")
            << 2 << 3 << true << QStringList({"Command1(3)", "List1", "Command2(1)", "Command8"});
        QTest::newRow("motherboards") << 3 << 0 << false << QStringList({"List4(0)", "Text2(0)"});
        QTest::newRow("input devices") << 11 << 0 << false << QStringList({"Command6(0)", "Command7(0)", "List5(0)"});
        QTest::newRow("microphone") << 13 << 0 << false << QStringList({"Command6(5)", "Command7(7)", "List5(1)"});
        QTest::newRow("sound") << 12 << 0 << false << QStringList({"List4(1)", "Text2(1)"});
        // The component pages do not share the number of their group: page 1 uses group 0, and
        // pages 4 to 10 use the page number less 3, so page 9 has List2(6), List3(6) and Text1(6).
        QTest::newRow("network") << 9 << 0 << false << QStringList({"List2(6)", "List3(6)", "Text1(6)"});
    }

    void tabOrderAsEachPageIsRead()
    {
        QFETCH(int, tab);
        QFETCH(int, caseLevel);
        QFETCH(bool, floppy);
        QFETCH(QStringList, stops);
        ShopFixture f;
        f.state().CaseLevel = uint8_t(caseLevel);
        f.state().FloppyOwned = floppy;
        frmUpgrade& shop = f.open();
        f.clickTab(tab);
        shop.TabStrip1->setFocus(Qt::TabFocusReason);
        QStringList forth;
        // Runs one turn more than there are stops, because the last press has to land on the strip
        // again. With four stops it presses Tab five times, and the fifth turn leaves before the
        // visibility check, which is meant for controls on the page.
        for (qsizetype i = 0; i <= stops.size(); ++i) {
            f.key(Qt::Key_Tab);
            forth << f.focusName();
            if (i == stops.size())
                break; // back on the strip
            // The focus stands on the control seen at its place, never under another.
            QWidget* focus = QApplication::focusWidget();
            QWidget* seen = f.seenAt(focus);
            // A list is covered by its own viewport, and that child is what seenAt returns, so
            // being an ancestor of the seen widget counts as being seen. An unrelated widget at
            // that place would mean the focus is on something hidden from the player.
            QVERIFY2(seen == focus || focus->isAncestorOf(seen), qPrintable(f.focusName()));
        }
        QCOMPARE(forth, stops + QStringList({"TabStrip1"}));
        QStringList back;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            // Starts from the strip, where the walk forward ended. Each name is put in front of
            // the others, so the walk back can be compared with the same list and needs no
            // reversed copy.
            f.key(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(f.focusName());
        }
        QCOMPARE(back, stops);
    }

    // Buttons covered by another at the same place are out of sight, so
    // neither Tab, nor a click, nor a screen reader meets them.
    void coveredButtonsAreOutOfReach_data()
    {
        // Each row names the button in view for a new game and the ones that share its place. The
        // state must be that of a player who owns nothing: with a case or a drive owned, another
        // button of the stack would be on top.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QStringList>("covered");
        QTest::newRow("microphones") << 13 << "Command6(5)" << QStringList({"Command6(3)", "Command6(4)"});
        QTest::newRow("mice, microphone page")
            << 13 << "Command7(7)" << QStringList({"Command7(4)", "Command7(5)", "Command7(6)"});
        QTest::newRow("keyboards") << 11 << "Command6(0)" << QStringList({"Command6(1)", "Command6(2)"});
        QTest::newRow("mice") << 11 << "Command7(0)" << QStringList({"Command7(1)", "Command7(2)", "Command7(3)"});
        QTest::newRow("cases") << 2 << "Command1(0)"
                               << QStringList({"Command1(1)", "Command1(2)", "Command1(3)", "Command1(4)"});
        QTest::newRow("floppy") << 2 << "Command2(0)" << QStringList({"Command2(1)"});
    }

    void coveredButtonsAreOutOfReach()
    {
        QFETCH(int, tab);
        QFETCH(QString, seen);
        QFETCH(QStringList, covered);
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(tab);
        auto* top = shop.findChild<QPushButton*>(seen);
        QCOMPARE(f.seenAt(top), top);
        for (const QString& name : covered) {
            auto* under = shop.findChild<QPushButton*>(name);
            // Equal geometry first proves that the buttons really are stacked, which gives the two
            // checks after it their meaning. The hidden state is asked for twice, from the widget
            // and from its accessible interface, because a screen reader goes by the second.
            QCOMPARE(under->geometry(), top->geometry());
            QVERIFY2(!under->isVisible(), qPrintable(name));
            QVERIFY2(QAccessible::queryAccessibleInterface(under)->state().invisible, qPrintable(name));
        }
        // A full copy of the state, not a reference, taken so that the money can be compared after
        // the click. On page 13 the money must be the same, as microphonePageChangesNothing also
        // shows; on the other pages the click is a real purchase, such as 18 for the AT case.
        const test::WholeGame before = f.state();
        f.click(top); // reaches the seen button only
        if (tab == 13)
            QCOMPARE(f.state().Money, before.Money);
        else
            QVERIFY(f.state().Money < before.Money);
    }

    // The one-line descriptions are there to read: no key changes them.
    void componentDescriptionIsReadOnly()
    {
        ShopFixture f;
        offerOnly(f.state().Monitors, {3});
        frmUpgrade& shop = f.open();
        f.clickRow(shop.List2[0], 0);
        QCOMPARE(shop.Text1[0]->text(), QStringLiteral("описание, monitor 3"));
        shop.Text1[0]->setFocus(Qt::TabFocusReason);
        // Space and X would type, Backspace and Delete would erase, and Ctrl+A followed by Ctrl+X
        // would cut the whole text. Together they cover the ways a key could alter an editable
        // line.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete})
            f.key(key);
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(shop.Text1[0]->text(), QStringLiteral("описание, monitor 3"));
        QVERIFY(QAccessible::queryAccessibleInterface(shop.Text1[0])->state().readOnly);
        QCOMPARE(f.focusName(), QStringLiteral("Text1(0)")); // still there to be read
        // The buy button is the next stop because the clicked row made it enabled: the monitor
        // costs 103 and the player has 1000. Without the selection Tab would pass the button by.
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focusName(), QStringLiteral("Command3(0)"));
    }

    // The refresh leaves a list that shows the same rows alone: its highlight,
    // its current row and the row a screen reader is on stay; a purchase
    // changes only the row that changed.
    void refreshKeepsUnchangedRows()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        s.KeyboardLevel = 1;
        s.MouseLevel = 2;
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        QListWidget* devices = shop.List5[0];
        f.clickRow(devices, 1);
        // The spies watch the model, because a list cleared and filled again with the same texts
        // would look right in a comparison of rows while having lost its highlight and the
        // reader's place. Any insert, removal, reset or change of data during an idle refresh
        // fails the test.
        QSignalSpy removed(devices->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(devices->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(devices->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(devices->model(), &QAbstractItemModel::dataChanged);
        for (int tick = 0; tick < 3; ++tick)
            shop.Timer1_Timer();
        QCOMPARE(removed.count() + inserted.count() + reset.count() + changed.count(), 0);
        QCOMPARE(devices->selectedItems(), QList<QListWidgetItem*>({devices->item(1)}));
        QCOMPARE(devices->currentRow(), 1);
        // Keyboard level 1 has Command6[1] in view, so this buys the next step and rewrites row 0.
        // The check after it leaves out dataChanged on purpose, since one row does change; rows
        // must still not be removed, inserted or reset, and the highlight on row 1 must survive.
        f.click(shop.Command6[1]);
        QCOMPARE(rows(devices), QStringList({"Клавиатура Turbo Plus", "Мышь Genius NetScroll+"}));
        QCOMPARE(removed.count() + inserted.count() + reset.count(), 0);
        QCOMPARE(devices->item(1)->isSelected(), true);
        f.click(shop.Command7[2]);
        QCOMPARE(rows(devices), QStringList({"Клавиатура Turbo Plus", "Мышь Genius NetScroll Optical"}));
        // A restock redraws the offers but keeps the motherboard list, whose rows never change.
        QSignalSpy boardsRemoved(shop.List4[0]->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy boardsReset(shop.List4[0]->model(), &QAbstractItemModel::modelReset);
        // A restock draws the offers anew. The motherboard list does not depend on that draw and
        // shows its 17 boards throughout, so its model must report neither a removal nor a reset.
        shop.Restock();
        QCOMPARE(boardsRemoved.count() + boardsReset.count(), 0);
        QCOMPARE(shop.List4[0]->count(), 17);
    }

    // A screen reader hears the page in view as the shop opens (the strip has
    // the focus and is named after it), and each page is named.
    void openingNamesThePageInView()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        QCOMPARE(f.focusName(), QStringLiteral("TabStrip1"));
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(shop.TabStrip1);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("Монитор"));
        // Ctrl+Tab from a list hides it with its page, and the focus falls to
        // the strip: already named after the page now in view.
        NamesAtFocus namesAtFocus(shop.TabStrip1);
        // The observer was attached after the opening, so this round begins with nothing heard.
        // The list takes the focus, Ctrl+Tab hides it, and the strip receives the focus once. If
        // the strip were renamed after the focus had moved, the recorded name would be "Монитор"
        // and not "Корпус".
        shop.List2[0]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.focusName(), QStringLiteral("TabStrip1"));
        QCOMPARE(namesAtFocus.heard, QStringList({"Корпус"}));
        f.key(Qt::Key_Right);
        QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("Материнка"));
        QCOMPARE(accessibleText(shop.Upgrade[11], QAccessible::Name), QStringLiteral("Устройства ввода"));
        QCOMPARE(accessibleText(shop.Upgrade[1], QAccessible::Name), QStringLiteral("Монитор"));
    }

    // After a trade the player hears the money left: with the control the
    // focus lands on (a button in its description, a list in its name, which
    // is all a reader speaks of a list it enters through a row), and in the
    // window's description.
    void moneyLeftHeardAfterATrade_data()
    {
        // The amounts follow from 1000 at the start: monitor 3 for 103 leaves 897, selling monitor
        // 1 brings 101 * 9 / 10 = 90 and gives 1090, and board 1 for 201 leaves 799. The fixed
        // prices are 18 for the AT case, 15 for the floppy drive, 2 for the keyboard and 3 for the
        // mouse; the controller costs the fixture's 125.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("heard");
        // What the pressed button says before the press, and the focused control after it.
        // The monitor sold leaves no monitor owned, and the focus goes to the offers.
        QTest::addColumn<QString>("buttonBefore");
        QTest::addColumn<QString>("focusedAfter");
        QTest::newRow("monitor bought") << 1 << "List2(0)"
                                        << "Command3(0)"
                                        << "Деньги: $897"
            << "Деньги: $1000" << "Деньги: $897";
        QTest::newRow("monitor sold") << 1 << "List3(0)"
                                      << "Command4(0)"
                                      << "Деньги: $1090"
            << "Деньги: $1000" << "Доступные в продаже. Деньги: $1090";
        QTest::newRow("motherboard") << 3 << "List4(0)"
                                     << "Command5(0)"
                                     << "Деньги: $799"
            << "Деньги: $1000" << "У вас материнская плата board 1. Деньги: $799";
        QTest::newRow("AT case") << 2 << ""
                                 << "Command1(0)"
                                 << "Деньги: $982"
            << "Деньги: $1000" << "Деньги: $982";
        QTest::newRow("floppy") << 2 << ""
                                << "Command2(0)"
                                << "Деньги: $985"
            << "Деньги: $1000" << "Деньги: $985";
        // The controller's button says more than the others: the sentence shown beneath it comes
        // first, then the money. The sentence is taken over with its line break, so the expected
        // text holds "\n" as the label does.
        QTest::newRow("SCSI") << 2 << ""
                              << "Command8"
                              << "Деньги: $875"
            << "У вас нет контроллера SCSI. Деньги: $1000" << "У вас есть контроллер Mylex AcceleRAID: \nконтроллер. Деньги: $875";
        QTest::newRow("keyboard") << 11 << ""
                                  << "Command6(0)"
                                  << "Деньги: $998"
            << "Деньги: $1000" << "Деньги: $998";
        QTest::newRow("mouse") << 11 << ""
                               << "Command7(0)"
                               << "Деньги: $997"
            << "Деньги: $1000" << "Деньги: $997";
    }

    void moneyLeftHeardAfterATrade()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QString, button);
        QFETCH(QString, heard);
        QFETCH(QString, buttonBefore);
        QFETCH(QString, focusedAfter);
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {3}); // monitor 3 costs 103
        s.MonitorOwned[1] = true;   // monitor 1 fetches 101 * 9 / 10
        frmUpgrade& shop = f.open();
        QCOMPARE(accessibleText(&shop, QAccessible::Description), QStringLiteral("Деньги: $1000"));
        f.clickTab(tab);
        // An empty list name means that the button works without a selected row, as the case,
        // floppy, controller and input device buttons do. The others need a row first, or the
        // button would be disabled and could not take the focus.
        if (!list.isEmpty())
            f.clickRow(shop.findChild<QListWidget*>(list), 0); // board 1 costs 201
        auto* pressed = shop.findChild<QPushButton*>(button);
        QCOMPARE(accessibleText(pressed, QAccessible::Description), buttonBefore);
        pressed->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Space);
        QWidget* focused = QApplication::focusWidget();
        // Tells which of the two texts carries the money. After a trade the focus may be on a
        // button or on a list: selling the single owned monitor empties List3(0), so the focus
        // goes to List2(0) and the amount is looked for in that list's name.
        const bool isList = qobject_cast<QListWidget*>(focused) != nullptr;
        QCOMPARE(accessibleText(focused, isList ? QAccessible::Name : QAccessible::Description), focusedAfter);
        // The money is in the list's name already, so its description has to be empty. A reader
        // that speaks both would otherwise say the amount twice.
        if (isList)
            QCOMPARE(accessibleText(focused, QAccessible::Description), QString());
        QCOMPARE(accessibleText(&shop, QAccessible::Description), heard);
    }

    // A price is heard even while its button is grey and Tab passes it by:
    // with the row it belongs to, or with the status list of the page.
    void greyedPricesHeard()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {3});
        // 1250 is more than the 1000 the player starts with, so the buy button stays disabled even
        // with the row selected. The row's description has to give the price all the same. Monitor
        // 4 costs 104, and 104 * 9 / 10 gives the 93 expected for its sale.
        s.Monitors[3].Price = 1250;
        s.MonitorOwned[4] = true;
        s.Motherboards[2].Price = 80;
        s.MotherboardIndex = 2;
        frmUpgrade& shop = f.open();
        QCOMPARE(rowDescription(shop.List2[0], 0), QStringLiteral("Купить за $1250"));
        QCOMPARE(rowDescription(shop.List3[0], 0), QStringLiteral("Продать за $93"));
        f.clickRow(shop.List2[0], 0);
        QVERIFY(!shop.Command3[0]->isEnabled());
        // Board 1 costs 201 and the owned board 2 is worth 80, so the upgrade costs 201 - 80 =
        // 121. Row 1 is the owned board itself, which costs nothing more and is therefore an
        // exchange.
        QCOMPARE(rowDescription(shop.List4[0], 0), QStringLiteral("Апгрейд за $121"));
        QCOMPARE(rowDescription(shop.List4[0], 1), QStringLiteral("Обмен"));

        // At 10 dollars the case at 18, the drive at 15 and the controller at 125 are all out of
        // reach and are listed in the order of the page. The input devices at 2 and 3 are within
        // reach, so that page's name gives the money alone. At 1 dollar both of them join the
        // list.
        s.Money = 10;
        shop.Timer1_Timer();
        QCOMPARE(accessibleText(shop.List1, QAccessible::Name),
                 QStringLiteral("Корпус. Деньги: $10. Недоступно: Купить корпус AT за $18; Купить флоппи-дисковод за "
                                "$15; Купить Mylex AcceleRAID за $125"));
        QCOMPARE(accessibleText(shop.List5[0], QAccessible::Name), QStringLiteral("Устройства ввода. Деньги: $10"));
        s.Money = 1;
        shop.Timer1_Timer();
        QCOMPARE(accessibleText(shop.List5[0], QAccessible::Name),
                 QStringLiteral("Устройства ввода. Деньги: $1. Недоступно: Купить клавиатуру б/у за $2; Купить мышь "
                                "Key Mouse за $3"));
    }

    // A row counts as selected only while the player sees it highlighted:
    // Ctrl+click takes the highlight away and, with it, the trade.
    void onlyTheHighlightedRowTrades_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("offers") << "List2(0)";
        QTest::newRow("owned") << "List3(0)";
        QTest::newRow("motherboards") << "List4(0)";
    }

    void onlyTheHighlightedRowTrades()
    {
        QFETCH(QString, list);
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {3});
        s.MonitorOwned[5] = true;
        frmUpgrade& shop = f.open();
        QListWidget* rowsOf = shop.findChild<QListWidget*>(list);
        QPushButton* trade = list == QLatin1String("List2(0)")   ? shop.Command3[0]
                             : list == QLatin1String("List3(0)") ? shop.Command4[0]
                                                                 : shop.Command5[0];
        if (list == QLatin1String("List4(0)"))
            f.clickTab(3);
        f.clickRow(rowsOf, 0);
        QVERIFY(trade->isEnabled());
        // Ctrl+click on a selected row removes the highlight but leaves the row current. A trade
        // that went by currentRow() would still find row 0 here, so this is the state that
        // separates the two notions.
        test::clickRow(rowsOf, 0, Qt::ControlModifier);
        QVERIFY(rowsOf->selectedItems().isEmpty());
        QCOMPARE(rowsOf->currentRow(), 0);     // Qt keeps it current
        if (list != QLatin1String("List3(0)")) // a sale's button keeps its state, as after a restock
            QVERIFY(!trade->isEnabled());
        shop.Timer1_Timer();
        trade->setEnabled(true); // were it left enabled, a press must still trade nothing
        f.click(trade);
        // All three trades are checked in each run: no money moved, the offered monitor 3 was not
        // bought, the owned monitor 5 was not sold, and the motherboard index is still 0, which
        // stands for no board.
        QCOMPARE(s.Money, 1000);
        QVERIFY(!s.MonitorOwned[3]);
        QVERIFY(s.MonitorOwned[5]);
        QCOMPARE(s.MotherboardIndex, uint8_t(0));
    }

    // After a press the focus goes where the player goes on: the button now at
    // the pressed one's place, or the list; never out of sight, never to another
    // tab, and nothing highlighted. Pressed by a key, the player sees where the
    // focus went: a list marks its first row (current, not highlighted), so Space
    // takes that row and Down the next; clicked, the shop stays as the mouse
    // player always saw it, with no mark round a row that is not selected.
    void focusAfterAPress_data()
    {
        // The focus column names the control expected to hold the focus after the press. The
        // markedRow column is the row that must be current and framed, and -1 says that no row is,
        // which holds after a mouse click and wherever the focus lands on a button.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("press");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("markedRow");
        // A press of 0 stands for a mouse click in the test body; any other value is sent as a
        // key. Space and Return are both used, because a button has to obey either one.
        const int space = Qt::Key_Space, enter = Qt::Key_Return, mouse = 0;
        QTest::newRow("processor bought") << 4 << "List2(1)"
                                          << "Command3(1)" << space << "List2(1)" << 0;
        QTest::newRow("processor bought by Return") << 4 << "List2(1)"
                                                    << "Command3(1)" << enter << "List2(1)" << 0;
        QTest::newRow("processor bought by click") << 4 << "List2(1)"
                                                   << "Command3(1)" << mouse << "List2(1)" << -1;
        QTest::newRow("disk bought") << 6 << "List2(3)"
                                     << "Command3(3)" << space << "List2(3)" << 0;
        QTest::newRow("disk sold") << 6 << "List3(3)"
                                   << "Command4(3)" << space << "List3(3)" << 0;
        QTest::newRow("disk sold by click") << 6 << "List3(3)"
                                            << "Command4(3)" << mouse << "List3(3)" << -1;
        // This tag does not begin with "disk sold", so the player owns just disk 6. Selling it
        // empties the owned list, and the focus goes over to the offers instead of staying on a
        // list without rows.
        QTest::newRow("last disk sold") << 6 << "List3(3)"
                                        << "Command4(3)" << space << "List2(3)" << 0;
        QTest::newRow("motherboard bought") << 3 << "List4(0)"
                                            << "Command5(0)" << enter << "List4(0)" << 0;
        QTest::newRow("motherboard bought by click") << 3 << "List4(0)"
                                                     << "Command5(0)" << mouse << "List4(0)" << -1;
        QTest::newRow("AT case") << 2 << ""
                                 << "Command1(0)" << space << "Command1(1)" << -1;
        QTest::newRow("floppy bought") << 2 << ""
                                       << "Command2(0)" << space << "Command2(1)" << -1;
        QTest::newRow("floppy sold") << 2 << ""
                                     << "Command2(1)" << space << "Command2(0)" << -1;
        QTest::newRow("SCSI bought") << 2 << ""
                                     << "Command8" << enter << "Command8" << -1;
        QTest::newRow("used keyboard") << 11 << ""
                                       << "Command6(0)" << space << "Command6(1)" << -1;
        // With the keyboard at level 2 this button sells the last step. It stays in view
        // afterwards but is disabled, so it cannot keep the focus, which goes to the page's list
        // of devices.
        QTest::newRow("last keyboard") << 11 << ""
                                       << "Command6(2)" << enter << "List5(0)" << 0;
        QTest::newRow("last keyboard by click") << 11 << ""
                                                << "Command6(2)" << mouse << "List5(0)" << -1;
        QTest::newRow("Key Mouse") << 11 << ""
                                   << "Command7(0)" << space << "Command7(1)" << -1;
    }

    void focusAfterAPress()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QString, button);
        QFETCH(int, press);
        QFETCH(QString, focus);
        QFETCH(int, markedRow);
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Two offers in each category, so that buying the first leaves one row for the focus mark
        // to stand on. Disk 6 is owned in every run, which gives the sale rows something to sell.
        offerOnly(s.Processors, {2, 7});
        offerOnly(s.HardDisks, {1, 4});
        s.HardDiskOwned[6] = true;
        // The test reads its own row tag. Both "disk sold" and "disk sold by click" get a second
        // owned disk, so the list still has a row after the sale. Renaming these rows in the table
        // changes the setup, not just the name in the report.
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("disk sold")))
            s.HardDiskOwned[8] = true;
        s.FloppyOwned = button == QLatin1String("Command2(1)");
        s.KeyboardLevel = button == QLatin1String("Command6(2)") ? 2 : 0;
        frmUpgrade& shop = f.open();
        f.clickTab(tab);
        if (!list.isEmpty())
            f.clickRow(shop.findChild<QListWidget*>(list), 0);
        auto* pressed = shop.findChild<QPushButton*>(button);
        // Confirms the setup before the press. A hidden or disabled button would ignore the press,
        // and the later failure would then point at the focus and not at the cause.
        QVERIFY(pressed->isVisible() && pressed->isEnabled());
        if (press == 0) {
            f.click(pressed);
        } else {
            pressed->setFocus(Qt::TabFocusReason);
            f.key(Qt::Key(press));
        }
        QCOMPARE(s.Money == 1000, false); // the press traded
        QCOMPARE(shop.TabStrip1->selectedTab(), tab);
        QCOMPARE(f.focusName(), focus);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused->isVisible() && focused->isEnabled());
        if (auto* focusedList = qobject_cast<QListWidget*>(focused)) {
            // Done before the pixels are looked at, since the colour of a highlighted row could be
            // taken for the mark. The loop then goes over every row, so a mark on a second row
            // fails as well, and a markedRow of -1 requires that no row has one.
            QVERIFY(focusedList->selectedItems().isEmpty());
            QCOMPARE(focusedList->currentRow(), markedRow);
            for (int row = 0; row < focusedList->count(); ++row)
                QCOMPARE(rowMarked(focusedList, row), row == markedRow);
        }
    }

    // Space on the marked row takes it; Down takes the next: the mark told the
    // player where the keys go.
    void keysGoOnFromTheMarkAfterATrade_data()
    {
        // After the purchase row 0 is current but not highlighted. Space takes that row, so 0 is
        // expected; Down moves on from it, so 1 is expected.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("Space") << int(Qt::Key_Space) << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 1;
    }

    void keysGoOnFromTheMarkAfterATrade()
    {
        QFETCH(int, key);
        QFETCH(int, highlighted);
        ShopFixture f;
        // Three offers, because one is bought first: entries 5 and 7 remain as rows 0 and 1, and
        // Down needs a second row to go to. A list with one row left could not tell the two keys
        // apart.
        offerOnly(f.state().Processors, {2, 5, 7});
        frmUpgrade& shop = f.open();
        f.clickTab(4);
        f.clickRow(shop.List2[1], 0);
        shop.Command3[1]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Return);
        QCOMPARE(f.focusName(), QStringLiteral("List2(1)"));
        QCOMPARE(rows(shop.List2[1]).size(), 2);
        f.key(Qt::Key(key));
        QCOMPARE(selectedRows(shop.List2[1]), QList<int>{highlighted});
        QVERIFY(shop.Command3[1]->isEnabled());
    }

    // The motherboard description is text to read: typing changes nothing and
    // Tab moves on.
    void motherboardDescriptionPassesTabOn()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(3);
        f.clickRow(shop.List4[0], 1);
        const QString description = shop.Text2[0]->toPlainText();
        shop.Text2[0]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_X);
        // A multi-line text box may take Tab as a character to type, which would trap a keyboard
        // player in it. The test therefore checks two things after Tab and again after Shift+Tab:
        // the text is the same, and the focus has left the box.
        f.key(Qt::Key_Tab);
        QCOMPARE(shop.Text2[0]->toPlainText(), description);
        QVERIFY(f.focusName() != QLatin1String("Text2(0)"));
        shop.Text2[0]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(shop.Text2[0]->toPlainText(), description);
        QVERIFY(f.focusName() != QLatin1String("Text2(0)"));
    }

    // Each list and description box carries the words a sighted player reads
    // beside it (the board list the sentence over it), or its page's name; a
    // list adds the money to them.
    void boxesNamedForScreenReaders_data()
    {
        // The shop is opened with the starting 1000 and no page is clicked, so boxes on pages out
        // of view must have their names as well. Lists have the money added to their name;
        // description boxes have "Описание: " and the name of their page.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("offers") << "List2(0)"
                                << "Доступные в продаже. Деньги: $1000";
        QTest::newRow("monitors") << "List3(0)"
                                  << "Ваши мониторы. Деньги: $1000";
        QTest::newRow("disks") << "List3(3)"
                               << "Ваши жёсткие диски. Деньги: $1000";
        QTest::newRow("network") << "List3(6)"
                                 << "Ваше сетевое оборудование. Деньги: $1000";
        QTest::newRow("monitor description") << "Text1(0)"
                                             << "Описание: Монитор";
        QTest::newRow("CD description") << "Text1(7)"
                                        << "Описание: Лазерные приводы";
        QTest::newRow("case and floppy") << "List1"
                                         << "Корпус. Деньги: $1000";
        // The name is the sentence shown above the list, which already ends in a colon, so the
        // money follows after a space. Names without closing punctuation, such as "Корпус", get a
        // full stop before it.
        QTest::newRow("motherboards") << "List4(0)"
                                      << "Сейчас у вас нет материнской платы, но вы можете купить её: Деньги: $1000";
        QTest::newRow("board description") << "Text2(0)"
                                           << "Описание: Материнка";
        QTest::newRow("idle copy") << "List4(1)"
                                   << "Аудиосистема. Деньги: $1000";
        QTest::newRow("input devices") << "List5(0)"
                                       << "Устройства ввода. Деньги: $1000";
        QTest::newRow("microphone page") << "List5(1)"
                                         << "Микрофон и видеокамера. Деньги: $1000";
    }

    void boxesNamedForScreenReaders()
    {
        QFETCH(QString, box);
        QFETCH(QString, name);
        ShopFixture f;
        frmUpgrade& shop = f.open();
        QWidget* control = shop.findChild<QWidget*>(box);
        QVERIFY(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // The strip meets assistive tools as a tab bar: a page tab list of page tabs.
    void tabsArePageTabs()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(shop.TabStrip1);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QCOMPARE(strip->childCount(), 13);
        // Accessible children are counted from 0 and tabs from 1, so the tab 2 clicked above is
        // child 1. The conversion to bool gives the state flag the same type as the comparison
        // beside it, which QCOMPARE needs.
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(strip->child(i)->role(), QAccessible::PageTab);
            QCOMPARE(bool(strip->child(i)->state().selected), i == 1);
        }
        QCOMPARE(strip->child(1)->text(QAccessible::Name), QStringLiteral("Корпус"));
    }

    // What a catalogue says appears letter for letter: no "%1" filled in, no
    // "&" turned into a shortcut key, no tag read as formatting.
    void catalogueTextShownAsWritten()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Each text holds characters with a meaning to Qt. "%1" would be filled in if the price
        // were put in by a later arg() call on text that already holds the name, "&" makes a
        // shortcut in a button's text, and the tags would switch a label with automatic format to
        // rich text.
        s.ScsiController.Info = "RAID %1 & <b>Co</b>";
        s.ScsiController.Info2 = "<i>UW</i> & %2";
        s.Motherboards[2].Name = "<b>M&B</b> %1";
        s.MotherboardIndex = 2;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        QCOMPARE(shownCaption(shop.Command8), QStringLiteral("Купить RAID %1 & <b>Co</b> за $125"));
        QVERIFY(QKeySequence::mnemonic(shop.Command8->text()).isEmpty());
        // Alt with the letter after "&" buys nothing.
        shop.Command8->setFocus();
        f.key(Qt::Key_B, Qt::AltModifier);
        QVERIFY(!s.ScsiOwned);
        f.click(shop.Command8);
        QVERIFY(s.ScsiOwned);
        QCOMPARE(shownCaption(shop.Command8), QStringLiteral("Продать RAID %1 & <b>Co</b> за $112"));
        QCOMPARE(shop.Label4[1]->textFormat(), Qt::PlainText);
        f.clickTab(3);
        QCOMPARE(shop.Label3[0]->text(), QStringLiteral("У вас материнская плата <b>M&B</b> %1."));
        QCOMPARE(shop.Label3[0]->textFormat(), Qt::PlainText);
        // A QLabel decides by itself whether a text is rich unless its format is set, so every
        // label that could show catalogue text has to be set to plain. Image1 is left out because
        // it shows a picture.
        for (QLabel* label : shop.findChildren<QLabel*>()) {
            if (label != shop.Image1)
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
    }

    // The captions are built from their wording and the amount, so a desktop
    // that puts shortcut marks into button texts cannot lose the "$".
    void captionsSurviveShortcutMarks()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {3});
        s.Monitors[3].Price = 125;
        s.MonitorOwned[4] = true;
        s.Monitors[4].Price = 200;
        s.Motherboards[2].Price = 120;
        s.Money = 120;
        frmUpgrade& shop = f.open();
        // Puts marks into the captions by hand, as such a desktop would. The clicks that follow
        // must write the whole caption anew; replacing "$0" inside the old text would leave the
        // mark in it. The sale amount is 200 * 9 / 10 = 180.
        shop.Command3[0]->setText(QStringLiteral("&Купить за $0"));
        shop.Command4[0]->setText(QStringLiteral("Продать &за $0"));
        f.clickRow(shop.List2[0], 0);
        f.clickRow(shop.List3[0], 0);
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $125"));
        QCOMPARE(shop.Command4[0]->text(), QStringLiteral("Продать за $180"));
        // The motherboard button's amount is read as the player reads it.
        f.clickTab(3);
        f.clickRow(shop.List4[0], 1);
        // The price is 120 and so is the money, so the refresh has to keep the button enabled with
        // the mark in its caption. At 119 it has to disable it, which shows that the amount is
        // really compared and not passed over.
        shop.Command5[0]->setText(QStringLiteral("&Купить за $120"));
        shop.Timer1_Timer();
        QVERIFY(shop.Command5[0]->isEnabled());
        s.Money = 119;
        shop.Timer1_Timer();
        QVERIFY(!shop.Command5[0]->isEnabled());
    }

    // Reopened with a path complete, its last button is in view and disabled,
    // whatever the money; by mouse or by keyboard it buys nothing more.
    void reopenedCompletePathsShowTheirLastButtonDisabled()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // One level beyond the index of the last button on each path: level 3 has no Command6[3],
        // and level 4 has no Command7[4]. The view stays at Command6[2] and Command7[3], whose
        // captions still name the final step and its price.
        s.KeyboardLevel = 3;
        s.MouseLevel = 4;
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        QCOMPARE(f.seenAt(shop.Command6[0]), shop.Command6[2]);
        QCOMPARE(shop.Command6[2]->text(), QStringLiteral("Апгрейд на беспроводную клавиатуру за $36"));
        QVERIFY(!shop.Command6[2]->isEnabled());
        QCOMPARE(f.seenAt(shop.Command7[0]), shop.Command7[3]);
        QCOMPARE(shop.Command7[3]->text(), QStringLiteral("Апгрейд на беспроводную NetScroll Wireless за $10"));
        QVERIFY(!shop.Command7[3]->isEnabled());
        shop.Timer1_Timer();
        QVERIFY(!shop.Command6[2]->isEnabled());
        QVERIFY(!shop.Command7[3]->isEnabled());
        // The clicks go to the places of the disabled buttons. The unchanged money and the two
        // device rows, already at their final wording, show that nothing was bought a second time.
        f.click(shop.Command6[2]);
        f.click(shop.Command7[3]);
        QCOMPARE(s.Money, 1000);
        QCOMPARE(rows(shop.List5[0]), QStringList({"Беспроводная клавиатура", "Мышь Genius NetScroll Wireless"}));
    }

    // The controller's picture keeps its size on the page and is drawn from a
    // picture of as many pixels as the screen gives it (twice as many at scale 2).
    void scsiPictureAtTheScreensDensity()
    {
        ShopFixture f;
        f.state().ScsiOwned = true;
        frmUpgrade& shop = f.open();
        const QPixmap picture = shop.Image1->pixmap();
        const qreal ratio = shop.devicePixelRatioF();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(90, 96));
        QCOMPARE(picture.devicePixelRatio(), ratio);
        // The pixel count is the size on the page times the screen's ratio: 90 by 96 at ratio 1,
        // 135 by 144 at 1.5 and 180 by 192 at 2. A picture stretched from the small size would
        // have the right size on the page but fail here.
        QCOMPARE(picture.size(), QSize(qRound(90 * ratio), qRound(96 * ratio)));
    }

    // Every control of the case page at its place, and none of those in view
    // overlapping another (inside the SCSI frame likewise).
    void casePagePlaces_data()
    {
        // The places are relative to each control's parent, which is the page for some and the
        // SCSI frame for others. Command8 at 16, 24 is thus inside the frame at 8, 80 and appears
        // at 24, 104 on the page.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Frame1") << "Frame1" << QRect(8, 80, 353, 121);
        QTest::newRow("Command8") << "Command8" << QRect(16, 24, 225, 25);
        QTest::newRow("Image1") << "Image1" << QRect(256, 16, 90, 96);
        QTest::newRow("Label4(1)") << "Label4(1)" << QRect(24, 64, 225, 37);
        QTest::newRow("Label4(0)") << "Label4(0)" << QRect(24, 64, 224, 37);
        // All five case buttons share one rectangle, so one loop makes their rows. Which of them
        // is in view depends on the case level; their places do not.
        for (int i = 0; i <= 4; ++i)
            QTest::newRow(qPrintable(QStringLiteral("Command1(%1)").arg(i)))
                << QStringLiteral("Command1(%1)").arg(i) << QRect(8, 8, 209, 25);
        QTest::newRow("Command2(0)") << "Command2(0)" << QRect(8, 40, 209, 25);
        QTest::newRow("Command2(1)") << "Command2(1)" << QRect(8, 40, 209, 25);
        QTest::newRow("List1") << "List1" << QRect(232, 8, 129, 56);
    }

    void casePagePlaces()
    {
        QFETCH(QString, control);
        QFETCH(QRect, place);
        ShopFixture f;
        f.state().ScsiOwned = true;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        // findChild searches the whole tree under the page, so it also finds the controls inside
        // the frame. That is why the parent is checked separately below: by name, the case and
        // floppy buttons, List1 and Frame1 belong to the page itself, and the rest to the frame.
        QWidget* widget = shop.Upgrade[2]->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
        QCOMPARE(widget->parentWidget(), control.startsWith("Command1") || control.startsWith("Command2") ||
                                                 control == "List1" || control == "Frame1"
                                             ? shop.Upgrade[2]
                                             : static_cast<QWidget*>(shop.Frame1));
    }

    void casePageSeenControlsDoNotOverlap()
    {
        ShopFixture f;
        f.state().ScsiOwned = true;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        // The controls are grouped by parent because rectangles can be compared only within the
        // same coordinates. seenAt chooses the button in view from each stack; taking the whole
        // stack would report overlaps that are meant to be there.
        const QList<QWidget*> page{shop.Frame1, f.seenAt(shop.Command1[0]), f.seenAt(shop.Command2[0]), shop.List1};
        const QList<QWidget*> frame{shop.Command8, shop.Image1, shop.Label4[1]};
        for (const QList<QWidget*>& group : {page, frame}) {
            for (int i = 0; i < group.size(); ++i) {
                QVERIFY(group[i]->isVisible());
                QVERIFY2(group[i]->parentWidget()->rect().contains(group[i]->geometry()),
                         qPrintable(group[i]->objectName()));
                // Starting at i + 1 compares each pair once: six pairs on the page and three in
                // the frame. Controls that merely touch pass, since intersects() needs at least
                // one shared pixel.
                for (int j = i + 1; j < group.size(); ++j)
                    QVERIFY2(!group[i]->geometry().intersects(group[j]->geometry()),
                             qPrintable(group[i]->objectName() + " / " + group[j]->objectName()));
            }
        }
    }

    // A restock after a trade keeps the page in view.
    void restockKeepsThePageInView()
    {
        // Buying runs a restock, which rebuilds the offers and the owned list. The bought disk
        // shows up among the owned ones, so the restock did happen, and page 6 must still be in
        // view after it.
        ShopFixture f;
        offerOnly(f.state().HardDisks, {2});
        frmUpgrade& shop = f.open();
        f.clickTab(6);
        f.clickRow(shop.List2[3], 0);
        f.click(shop.Command3[3]);
        QCOMPARE(shop.TabStrip1->selectedTab(), 6);
        QVERIFY(shop.Upgrade[6]->isVisible());
        QCOMPARE(rows(shop.List3[3]), QStringList({"disk 2"}));
    }

    void restockListsOwnedAndOffered()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {1, 4, 7});
        // Monitor 7 is kept out by its year, not by its chance. It still uses up a draw: the 124
        // expected below is 127 entries less the three owned monitors, with nothing taken off for
        // this one.
        s.Monitors[7].MinYear = 3; // too new for 2002
        s.MonitorOwned[9] = true;
        s.MonitorOwned[2] = true;
        s.MonitorOwned[4] = true; // owned: never offered, whatever its chance
        // Entries 0 and 24 are the first and the last of the 25 memory modules, so a loop that
        // started late or stopped early would lose one of them.
        offerOnly(s.MemoryModules, {0, 24});
        frmUpgrade& shop = f.open();
        QCOMPARE(rows(shop.List2[0]), QStringList({"monitor 1"}));
        // The row's data must be the catalogue index and not the row number. This list shows it:
        // monitor 1 is in row 0 and carries 1.
        QCOMPARE(itemData(shop.List2[0]), QList<int>({1}));
        QCOMPARE(rows(shop.List3[0]), QStringList({"monitor 2", "monitor 4", "monitor 9"}));
        QCOMPARE(itemData(shop.List3[0]), QList<int>({2, 4, 9}));
        QCOMPARE(itemData(shop.List2[2]), QList<int>({0, 24}));
        QVERIFY(shop.List2[1]->count() == 0 && shop.List3[1]->count() == 0);
        // One draw per entry not owned: 13 + 77 + 25 + 12 less the three monitors owned.
        QCOMPARE(f.game.fakes.random.draws, 124);
        QCOMPARE(f.game.fakes.random.reseeds, 1);
        QCOMPARE(shop.List4[0]->count(), 17);
        QCOMPARE(shop.List4[0]->item(16)->text(), QStringLiteral("board 17"));
        for (QListWidget* list : {shop.List2[0], shop.List3[0], shop.List2[2], shop.List4[0]})
            QCOMPARE(list->currentRow(), -1);
    }

    // The same numbers as the rules' draw: an entry's chance against its draw.
    void restockFollowsTheDraws()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        for (long i = 0; i <= 12; ++i)
            s.Monitors[i].Chance = 0.5;
        s.Monitors[1].MinYear = 5; // draws 0.1 but is too new
        // The numbers go to monitors 0 to 5 in turn, and an entry is offered when its draw is
        // below its chance of 0.5. Entries 1, 2 and 4 pass, and entry 1 is then too new, which
        // leaves 2 and 4. Entry 1 has to spend its draw even so: if it were skipped, entry 2 would
        // get 0.1, entry 3 would get 0.4 and entry 5 would get 0.49, and the offers would be 2, 3
        // and 5.
        f.game.fakes.random.numbers = {0.9f, 0.1f, 0.4f, 0.6f, 0.49f, 0.99f};
        frmUpgrade& shop = f.open();
        QCOMPARE(itemData(shop.List2[0]), QList<int>({2, 4}));
    }

    void updateThresholds_data()
    {
        // Rows come in pairs, one with exactly the price and one a dollar short, so a comparison
        // with > in place of >= fails the first, and one that is too generous fails the second.
        // The exchange has a single row, as it costs nothing and is allowed with no money.
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("money");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("floppy at 15") << "floppy" << 15 << true;
        QTest::newRow("floppy at 14") << "floppy" << 14 << false;
        QTest::newRow("offer at its price") << "offer" << 125 << true;
        QTest::newRow("offer a dollar short") << "offer" << 124 << false;
        QTest::newRow("AT case at 18") << "case" << 18 << true;
        QTest::newRow("AT case at 17") << "case" << 17 << false;
        QTest::newRow("board at 120") << "board" << 120 << true;
        QTest::newRow("board at 119") << "board" << 119 << false;
        QTest::newRow("exchange at 0") << "exchange" << 0 << true;
        QTest::newRow("used keyboard at 2") << "keyboard" << 2 << true;
        QTest::newRow("used keyboard at 1") << "keyboard" << 1 << false;
        QTest::newRow("Key Mouse at 3") << "mouse" << 3 << true;
        QTest::newRow("Key Mouse at 2") << "mouse" << 2 << false;
        QTest::newRow("SCSI at 125") << "scsi" << 125 << true;
        QTest::newRow("SCSI at 124") << "scsi" << 124 << false;
    }

    void updateThresholds()
    {
        QFETCH(QString, what);
        QFETCH(int, money);
        QFETCH(bool, enabled);
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {3});
        s.Monitors[3].Price = 125;
        s.Motherboards[2].Price = 120;
        s.Motherboards[5].Price = 80;
        // Owning board 2, worth 120, turns board 5 at 80 into an exchange. Without an owned board
        // the same row would be a purchase for 80 and be disabled at no money.
        if (what == QLatin1String("exchange"))
            s.MotherboardIndex = 2;
        s.Money = money;
        frmUpgrade& shop = f.open();
        QPushButton* button = nullptr;
        if (what == QLatin1String("floppy")) {
            button = shop.Command2[0];
        } else if (what == QLatin1String("offer")) {
            f.clickRow(shop.List2[0], 0);
            button = shop.Command3[0];
        } else if (what == QLatin1String("case")) {
            button = shop.Command1[0];
        } else if (what == QLatin1String("board") || what == QLatin1String("exchange")) {
            f.clickTab(3);
            // Row n of this list is board n + 1: row 1 is board 2 at 120, and row 4 is board 5 at
            // 80.
            f.clickRow(shop.List4[0], what == QLatin1String("board") ? 1 : 4);
            button = shop.Command5[0];
        } else if (what == QLatin1String("keyboard")) {
            button = shop.Command6[0];
        } else if (what == QLatin1String("mouse")) {
            button = shop.Command7[0];
        } else {
            button = shop.Command8;
        }
        // The money was set before the shop opened, so this tests the state after opening and
        // selecting. Buttons on pages out of view are asked too, which works because isEnabled()
        // does not depend on being visible. The same is then asked after a timer refresh, so both
        // ways must use the same limit.
        QCOMPARE(button->isEnabled(), enabled);
        // The timer's refresh comes to the same.
        shop.Timer1_Timer();
        QCOMPARE(button->isEnabled(), enabled);
    }

    void offerButtonFollowsMoneyOnTheTimer()
    {
        ShopFixture f;
        offerOnly(f.state().Monitors, {3});
        f.state().Monitors[3].Price = 125;
        frmUpgrade& shop = f.open();
        f.clickRow(shop.List2[0], 0);
        QVERIFY(shop.Command3[0]->isEnabled());
        // The money falls below the price while the row stays selected, without the shop being
        // told. The refresh has to look at the selected offer's price again and disable the
        // button, not keep the answer it had when the row was clicked.
        f.state().Money = 124;
        shop.Timer1_Timer();
        QVERIFY(!shop.Command3[0]->isEnabled());
    }

    void motherboardSentence_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("sentence");
        // The wording turns at 10 dollars and not at the price of a board: board 1 costs 201 here,
        // and with 10 the sentence already says that one can be bought. Once a board is owned the
        // money plays no part.
        QTest::newRow("none, 10") << 0 << 10 << "Сейчас у вас нет материнской платы, но вы можете купить её:";
        QTest::newRow("none, 9") << 0 << 9 << "У вас нет материнской платы и вы не можете купить её.";
        QTest::newRow("board 4") << 4 << 0 << "У вас материнская плата board 4.";
    }

    void motherboardSentence()
    {
        QFETCH(int, board);
        QFETCH(int, money);
        QFETCH(QString, sentence);
        ShopFixture f;
        f.state().MotherboardIndex = uint8_t(board);
        f.state().Money = money;
        frmUpgrade& shop = f.open();
        QCOMPARE(shop.Label3[0]->text(), sentence);
        // The sentence depends on the state, so the label's width is measured against each of the
        // three wordings. The longest one must fit on its line.
        QVERIFY(shop.Label3[0]->width() >= shop.Label3[0]->fontMetrics().horizontalAdvance(sentence));
    }

    void scsiBox_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        // A sale needs no money, so the button is enabled at 0 when the controller is owned. When
        // it is not, the button follows the price, with 124 one dollar short of 125.
        QTest::newRow("owned") << true << 0 << "Продать Mylex AcceleRAID за $112" << true;
        QTest::newRow("not owned, short") << false << 124 << "Купить Mylex AcceleRAID за $125" << false;
        QTest::newRow("not owned, enough") << false << 125 << "Купить Mylex AcceleRAID за $125" << true;
    }

    void scsiBox()
    {
        QFETCH(bool, owned);
        QFETCH(int, money);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        ShopFixture f;
        f.state().ScsiOwned = owned;
        f.state().Money = money;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        QCOMPARE(shop.Command8->text(), caption);
        QCOMPARE(shop.Command8->isEnabled(), enabled);
        // isVisible() is true only if the parents are visible too, so the case page has to be
        // opened first. Otherwise the picture would count as hidden even for an owner.
        QCOMPARE(shop.Image1->isVisible(), owned);
        // The label in front is the one seen at their shared place.
        QLabel* seen = qobject_cast<QLabel*>(f.seenAt(shop.Label4[0]));
        QCOMPARE(seen, owned ? shop.Label4[1] : shop.Label4[0]);
        if (owned)
            QCOMPARE(seen->text(), QStringLiteral("У вас есть контроллер Mylex AcceleRAID: \nконтроллер"));
        else
            QCOMPARE(seen->text(), QStringLiteral("У вас нет контроллера SCSI"));
    }

    void buyAndSellComponents()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Two offers, one of them entry 0, because that entry is sold at its full price while
        // others bring nine tenths. Through the test the money goes 1000, 875, 775, 887 and 987:
        // it falls by 125 and 100, then rises by 125 * 9 / 10 = 112 and by the full 100.
        offerOnly(s.Monitors, {0, 3});
        s.Monitors[0].Price = 100;
        s.Monitors[3].Price = 125;
        frmUpgrade& shop = f.open();

        // Row 1 is entry 3, the one at 125. Using the second row makes sure the purchase goes by
        // the entry stored with the row and not by the row's number.
        f.clickRow(shop.List2[0], 1);
        QCOMPARE(shop.Text1[0]->text(), QStringLiteral("описание, monitor 3"));
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $125"));
        f.click(shop.Command3[0]);
        QCOMPARE(s.Money, 875);
        QCOMPARE(f.moneyRow(), QStringLiteral("$875"));
        QVERIFY(s.MonitorOwned[3]);
        QCOMPARE(itemData(shop.List3[0]), QList<int>({3}));
        // The purchase clears both selections and disables the buy button, so a second press
        // cannot buy the next offer unasked. The description is left as it was, still showing the
        // monitor just bought.
        QCOMPARE(itemData(shop.List2[0]), QList<int>({0}));
        QCOMPARE(shop.List2[0]->currentRow(), -1);
        QCOMPARE(shop.List3[0]->currentRow(), -1);
        QVERIFY(!shop.Command3[0]->isEnabled());
        QCOMPARE(shop.Text1[0]->text(), QStringLiteral("описание, monitor 3"));

        f.clickRow(shop.List2[0], 0);
        f.click(shop.Command3[0]); // entry 0 at 100
        QCOMPARE(s.Money, 775);
        QCOMPARE(itemData(shop.List3[0]), QList<int>({0, 3})); // catalogue order

        f.clickRow(shop.List3[0], 1);
        QCOMPARE(shop.Command4[0]->text(), QStringLiteral("Продать за $112"));
        QVERIFY(shop.Command4[0]->isEnabled());
        f.click(shop.Command4[0]);
        QCOMPARE(s.Money, 887);
        QCOMPARE(f.moneyRow(), QStringLiteral("$887"));
        QVERIFY(!s.MonitorOwned[3]);
        // Still enabled with one owned left, but with no row selected a click does nothing.
        QVERIFY(shop.Command4[0]->isEnabled());
        // The click really reaches an enabled button here, so the refusal comes from the sale
        // itself. Neither the money nor the remaining monitor 0 may change.
        f.click(shop.Command4[0]);
        QCOMPARE(s.Money, 887);
        QVERIFY(s.MonitorOwned[0]);

        f.clickRow(shop.List3[0], 0);
        QCOMPARE(shop.Command4[0]->text(), QStringLiteral("Продать за $100")); // entry 0 at full price
        f.click(shop.Command4[0]);
        QCOMPARE(s.Money, 987);
        QVERIFY(!shop.Command4[0]->isEnabled()); // the last one sold
    }

    void buyingAtExactlyTheMoneyLeavesNothing()
    {
        ShopFixture f;
        offerOnly(f.state().Processors, {5});
        // Price and money are equal, the limit case of what is allowed. The purchase must go
        // through and leave 0, shown as "$0" on the main window.
        f.state().Processors[5].Price = 300;
        f.state().Money = 300;
        frmUpgrade& shop = f.open();
        f.clickTab(4);
        f.clickRow(shop.List2[1], 0);
        f.click(shop.Command3[1]);
        QCOMPARE(f.state().Money, 0);
        QCOMPARE(f.moneyRow(), QStringLiteral("$0"));
        QVERIFY(f.state().ProcessorOwned[5]);
    }

    void emptyCategoryPagesStayIdle()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        // Groups 4 to 7 have no offers, and each one's page is three numbers higher, so the loop
        // opens pages 7 to 10. These pages show their lists empty and keep both buttons disabled.
        for (int k = 4; k <= 7; ++k) {
            f.clickTab(k + 3);
            QVERIFY(shop.Upgrade[k + 3]->isVisible());
            QCOMPARE(shop.List2[k]->count(), 0);
            QCOMPARE(shop.List3[k]->count(), 0);
            QVERIFY(!shop.Command3[k]->isEnabled());
            QVERIFY(!shop.Command4[k]->isEnabled());
        }
        QCOMPARE(shop.Label2[6]->text(), QStringLiteral("Ваше сетевое оборудование"));
    }

    void motherboards()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        s.Motherboards[1].Price = 120;
        s.Motherboards[2].Price = 80;
        s.Motherboards[3].Price = 95;
        // An empty middle text has to leave an empty line and not pull the third one up. The
        // description expected for board 3 therefore holds two line breaks in a row.
        s.Motherboards[3].Info2.clear();
        s.Money = 119;
        frmUpgrade& shop = f.open();
        f.clickTab(3);
        f.clickRow(shop.List4[0], 0);
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Купить за $120"));
        QVERIFY(!shop.Command5[0]->isEnabled());
        // The board costs 120 and the player has 119, so the button is disabled and the click must
        // not change the index. Index 0 means no board.
        f.click(shop.Command5[0]);
        QCOMPARE(s.MotherboardIndex, uint8_t(0));

        s.Money = 200;
        f.clickRow(shop.List4[0], 1);
        QCOMPARE(shop.Text2[0]->toPlainText(), QStringLiteral("board 2 info\nboard 2 info2\nboard 2 info3"));
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Купить за $80"));
        f.click(shop.Command5[0]);
        QCOMPARE(s.Money, 120);
        QCOMPARE(s.MotherboardIndex, uint8_t(2));
        QCOMPARE(f.moneyRow(), QStringLiteral("$120"));
        QCOMPARE(shop.List4[0]->currentRow(), -1);
        QVERIFY(!shop.Command5[0]->isEnabled());
        // After the trade no row is selected and the button is disabled, but its caption keeps the
        // last price. The next selection writes a new one.
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Купить за $80"));
        QCOMPARE(shop.Label3[0]->text(), QStringLiteral("У вас материнская плата board 2."));

        // An upgrade is charged by the difference between the two boards: 95 - 80 = 15, which
        // takes the money from 120 to 105.
        f.clickRow(shop.List4[0], 2); // 80 -> 95
        QCOMPARE(shop.Text2[0]->toPlainText(), QStringLiteral("board 3 info\n\nboard 3 info3"));
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Апгрейд за $15"));
        f.click(shop.Command5[0]);
        QCOMPARE(s.Money, 105);
        QCOMPARE(s.MotherboardIndex, uint8_t(3));

        s.Money = 0;
        // With no money both the owned board and a cheaper one can still be chosen, since neither
        // has a difference to pay. Going from the board at 95 to the one at 80 gives nothing back
        // either: the money stays at 0 while the index changes to 2.
        f.clickRow(shop.List4[0], 2); // the owned board
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Обмен"));
        f.clickRow(shop.List4[0], 1); // cheaper
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Обмен"));
        QVERIFY(shop.Command5[0]->isEnabled());
        f.click(shop.Command5[0]);
        QCOMPARE(s.Money, 0); // an exchange costs nothing
        QCOMPARE(s.MotherboardIndex, uint8_t(2));
        f.click(shop.Command5[0]); // nothing selected now
        QCOMPARE(s.MotherboardIndex, uint8_t(2));
    }

    // The idle copy on the sound page shows no board and says "$0": a press
    // there, by mouse or by keyboard, never takes the board selected on the
    // motherboard page, nor charges for it.
    void page12ButtonNeverTrades()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        s.Motherboards[4].Price = 80;
        frmUpgrade& shop = f.open();
        f.clickTab(3);
        f.clickRow(shop.List4[0], 3);
        QVERIFY(shop.Command5[0]->isEnabled());
        f.clickTab(12);
        QCOMPARE(shop.Command5[1]->text(), QStringLiteral("Купить за $0"));
        QCOMPARE(f.seenAt(shop.Command5[1]), shop.Command5[1]);
        QVERIFY(!shop.Command5[1]->isEnabled());
        f.click(shop.Command5[1]);
        // Every Tab stop of the page, pressed with Space and Return.
        shop.TabStrip1->setFocus(Qt::TabFocusReason);
        // The page has two stops, the list and the description, so the third Tab returns to the
        // strip. Space and Return are pressed at each of the three, and the button must not be
        // among them because it is disabled.
        for (int stop = 0; stop < 3; ++stop) {
            f.key(Qt::Key_Tab);
            QVERIFY(f.focusName() != QLatin1String("Command5(1)"));
            f.key(Qt::Key_Space);
            f.key(Qt::Key_Return);
        }
        shop.Timer1_Timer();
        QVERIFY(!shop.Command5[1]->isEnabled());
        // Were it enabled, as a stale refresh might leave it, a press still trades nothing.
        shop.Command5[1]->setEnabled(true);
        shop.Command5[1]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Space);
        f.click(shop.Command5[1]);
        QCOMPARE(s.Money, 1000);
        QCOMPARE(s.MotherboardIndex, uint8_t(0));
        QCOMPARE(shop.Command5[1]->text(), QStringLiteral("Купить за $0"));
        QCOMPARE(shop.TabStrip1->selectedTab(), 12);
        // The choice on the motherboard page stands, still to be bought there.
        f.clickTab(3);
        // The row chosen on page 3 is still highlighted after all the presses on page 12. Buying
        // it now takes the 80 of board 4 from 1000 and leaves 920, which also shows that nothing
        // was charged before.
        QCOMPARE(shop.List4[0]->selectedItems(), QList<QListWidgetItem*>({shop.List4[0]->item(3)}));
        f.click(shop.Command5[0]);
        QCOMPARE(s.MotherboardIndex, uint8_t(4));
        QCOMPARE(s.Money, 920);
    }

    void casePathThroughAllLevels()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Exactly the cost of the whole path: 18 + 22 + 35 + 70 = 145. Every step is affordable,
        // and the last one leaves 0.
        s.Money = 145;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        const QStringList captions{"Купить корпус AT за $18", "Апгрейд корпуса на ATX за $22",
                                   "Апгрейд корпуса на ATX 2.03 за $35", "Апгрейд корпуса на Full Tower за $70",
                                   "У вас уже есть корпус Full Tower"};
        const QStringList status{"Нет корпуса", "Корпус AT", "Корпус ATX", "Корпус ATX 2.03", "Корпус Full Tower"};
        const int left[] = {145, 127, 105, 70, 0};
        // Each turn checks the level's button, status and money and then presses, so the press
        // prepares the next turn. On the fifth turn the button says that the best case is already
        // owned; it is enabled, and its press must leave the level at 4 and the money at 0.
        for (int level = 0; level <= 4; ++level) {
            auto* seen = qobject_cast<QPushButton*>(f.seenAt(shop.Command1[0]));
            QVERIFY(seen);
            QCOMPARE(seen->text(), captions[level]);
            QCOMPARE(seen, shop.Command1[level]);
            QVERIFY(seen->isEnabled());
            QCOMPARE(shop.List1->item(0)->text(), status[level]);
            QCOMPARE(s.Money, left[level]);
            // Skipped at level 0, because the test put the 145 straight into the state and the
            // main window's clock is stopped. Its row is compared once a purchase has written it.
            if (level > 0)
                QCOMPARE(f.moneyRow(), QStringLiteral("$%1").arg(left[level]));
            f.click(seen);
        }
        QCOMPARE(int(s.CaseLevel), 4);
        QCOMPARE(s.Money, 0);
    }

    void floppyBoughtThenSoldCostsTwo()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        QCOMPARE(f.seenAt(shop.Command2[0]), shop.Command2[0]);
        f.click(shop.Command2[0]);
        QVERIFY(s.FloppyOwned);
        QCOMPARE(s.Money, 985);
        QCOMPARE(f.seenAt(shop.Command2[0]), shop.Command2[1]);
        // The sale brings nine tenths of 15 with the fraction dropped: 15 * 9 / 10 is 13. Buying
        // and selling again thus goes from 1000 to 985 and then to 998, a loss of 2.
        QCOMPARE(shop.Command2[1]->text(), QStringLiteral("Продать флоппи-дисковод за $13"));
        QCOMPARE(shop.List1->item(1)->text(), QStringLiteral("FDD Sony"));
        f.click(shop.Command2[1]);
        QVERIFY(!s.FloppyOwned);
        QCOMPARE(s.Money, 998);
        QCOMPARE(f.moneyRow(), QStringLiteral("$998"));
        QCOMPARE(f.seenAt(shop.Command2[0]), shop.Command2[0]);
        QCOMPARE(shop.List1->item(1)->text(), QStringLiteral("Нет FDD"));
    }

    void inputDevicePathsThroughAllLevels()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        const QStringList keyboards{"Купить клавиатуру б/у за $2", "Апгрейд на клавиатуру Turbo-Plus за $5",
                                    "Апгрейд на беспроводную клавиатуру за $36"};
        // Asks for the button at the first one's place on every turn, since each purchase brings
        // the next button there. The first button is hidden by then, but its place still serves to
        // find the one in view.
        for (int level = 0; level < 3; ++level) {
            auto* seen = qobject_cast<QPushButton*>(f.seenAt(shop.Command6[0]));
            QCOMPARE(seen->text(), keyboards[level]);
            f.click(seen);
        }
        const QStringList mice{"Купить мышь Key Mouse за $3", "Апгрейд на мышь Genius NetScroll+ за $4",
                               "Апгрейд на Genius NetScroll Optical за $5",
                               "Апгрейд на беспроводную NetScroll Wireless за $10"};
        for (int level = 0; level < 4; ++level) {
            auto* seen = qobject_cast<QPushButton*>(f.seenAt(shop.Command7[0]));
            QCOMPARE(seen->text(), mice[level]);
            f.click(seen);
        }
        QCOMPARE(int(s.KeyboardLevel), 3);
        QCOMPARE(int(s.MouseLevel), 4);
        QCOMPARE(s.Money, 1000 - 2 - 5 - 36 - 3 - 4 - 5 - 10);
        QCOMPARE(f.moneyRow(), QStringLiteral("$935"));
        // Complete paths keep their last button in view, disabled, whatever the refresh.
        shop.Timer1_Timer();
        QCOMPARE(f.seenAt(shop.Command6[0]), shop.Command6[2]);
        QVERIFY(!shop.Command6[2]->isEnabled());
        QCOMPARE(f.seenAt(shop.Command7[0]), shop.Command7[3]);
        QVERIFY(!shop.Command7[3]->isEnabled());
        QCOMPARE(rows(shop.List5[0]), QStringList({"Беспроводная клавиатура", "Мышь Genius NetScroll Wireless"}));
        // A press on the completed path must not charge 36 again. The money stays at 935, which is
        // 1000 less 43 for the three keyboards and 22 for the four mice.
        f.click(shop.Command6[2]);
        QCOMPARE(s.Money, 935);
    }

    void keyboardPurchaseShowsOnTheMainWindowAtOnce()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        f.click(shop.Command6[0]);
        // No timer is run between the click and this check, so the new amount has to be written by
        // the purchase itself. The amounts are 1000 - 2 = 998 and then 998 - 3 = 995.
        QCOMPARE(f.moneyRow(), QStringLiteral("$998"));
        f.click(shop.Command7[0]);
        QCOMPARE(f.moneyRow(), QStringLiteral("$995"));
    }

    void microphonePageChangesNothing()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(13);
        const test::WholeGame before = f.state();
        QCOMPARE(f.seenAt(shop.Command6[3]), shop.Command6[5]);
        QCOMPARE(shop.Command6[5]->text(), QStringLiteral("Купить микрофон за $4"));
        QCOMPARE(f.seenAt(shop.Command7[4]), shop.Command7[7]);
        QCOMPARE(shop.Command7[7]->text(), QStringLiteral("Купить мышь Key Mouse за $3"));
        f.click(shop.Command6[5]);
        f.click(shop.Command7[7]);
        QCOMPARE(f.state().Money, before.Money);
        QCOMPARE(f.state().KeyboardLevel, before.KeyboardLevel);
        QCOMPARE(f.state().MouseLevel, before.MouseLevel);
        // The buttons stay enabled even after being pressed, so the unchanged money and levels
        // above are due to the press doing nothing and not to a click on a disabled button.
        QVERIFY(shop.Command6[5]->isEnabled() && shop.Command7[7]->isEnabled());
    }

    void scsiBuyAndSell_data()
    {
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("sale");
        // The sale price is price * 9 / 10 in whole dollars: 125 gives 112, 10 gives 9 with
        // nothing to round, and 1 gives 0. The last row shows that a sale for nothing still goes
        // through and takes the controller away.
        QTest::newRow("125") << 125 << 112;
        QTest::newRow("10") << 10 << 9;
        QTest::newRow("1") << 1 << 0;
    }

    void scsiBuyAndSell()
    {
        QFETCH(int, price);
        QFETCH(int, sale);
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Set before the shop opens, replacing the fixture's 125. A full round ends at 1000 -
        // price + sale, so the price of 1 ends at 999.
        s.ScsiController.Price = price;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        f.click(shop.Command8);
        QVERIFY(s.ScsiOwned);
        QCOMPARE(s.Money, 1000 - price);
        QCOMPARE(f.moneyRow(), QStringLiteral("$%1").arg(1000 - price));
        QCOMPARE(shop.Command8->text(), QStringLiteral("Продать Mylex AcceleRAID за $%1").arg(sale));
        f.click(shop.Command8);
        QVERIFY(!s.ScsiOwned);
        QCOMPARE(s.Money, 1000 - price + sale);
        QCOMPARE(f.moneyRow(), QStringLiteral("$%1").arg(1000 - price + sale));
    }

    // Buying the controller leaves too little for the floppy drive: its button
    // must not stay enabled, and a press must not charge.
    void noPressSpendsMoneyThatIsGone()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        s.Money = 135; // SCSI 125, then 10 left: short of the floppy's 15
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        QVERIFY(shop.Command2[0]->isEnabled());
        f.click(shop.Command8);
        QCOMPARE(s.Money, 10);
        QVERIFY(!shop.Command2[0]->isEnabled());
        // With the button forced on, the click reaches the handler with 10 dollars against a price
        // of 15. The handler has to check the money itself, and the refused press also has to
        // leave the button disabled again.
        shop.Command2[0]->setEnabled(true); // as a stale refresh would leave it
        f.click(shop.Command2[0]);
        QCOMPARE(s.Money, 10);
        QVERIFY(!s.FloppyOwned);
        QVERIFY(!shop.Command2[0]->isEnabled());
        // Likewise for an offer and the case.
        shop.Command1[0]->setEnabled(true);
        s.Money = 17;
        f.click(shop.Command1[0]);
        QCOMPARE(s.Money, 17);
        QCOMPARE(int(s.CaseLevel), 0);
    }

    void reopeningStartsFromTheLayoutAndShowsPossessions()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {3});
        {
            // The inner block ends the life of the reference before the shop it refers to is
            // destroyed by the second open(). Selections and pages are left changed on purpose,
            // such as the highlighted owned monitor, to show that the next shop does not take them
            // over.
            frmUpgrade& shop = f.open();
            f.clickRow(shop.List2[0], 0);
            f.click(shop.Command3[0]);
            f.clickRow(shop.List3[0], 0);
            f.clickTab(2);
            f.click(shop.Command1[0]);
            f.click(shop.Command2[0]);
            f.click(shop.Command8);
            f.clickTab(11);
            f.click(shop.Command6[0]);
            f.click(shop.Command7[0]);
            f.click(shop.Command7[1]);
        }
        // The fixture's game is the same, so what was bought carries over, while the page,
        // captions and selections start afresh. Two mouse purchases bring Command7(2) into view,
        // and one each for the case and the keyboard bring Command1(1) and Command6(1).
        frmUpgrade& again = f.open();
        QCOMPARE(again.TabStrip1->selectedTab(), 1);
        QVERIFY(again.Upgrade[1]->isVisible());
        QCOMPARE(again.Command3[0]->text(), QStringLiteral("Купить за $0"));
        QCOMPARE(again.Command4[0]->text(), QStringLiteral("Продать за $0"));
        QVERIFY(again.Text1[0]->text().isEmpty());
        QCOMPARE(rows(again.List3[0]), QStringList({"monitor 3"}));
        QCOMPARE(again.List3[0]->currentRow(), -1);
        f.clickTab(2);
        QCOMPARE(f.seenAt(again.Command1[0])->objectName(), QStringLiteral("Command1(1)"));
        QCOMPARE(again.Command1[1]->text(), QStringLiteral("Апгрейд корпуса на ATX за $22"));
        QCOMPARE(f.seenAt(again.Command2[0])->objectName(), QStringLiteral("Command2(1)"));
        QCOMPARE(rows(again.List1), QStringList({"Корпус AT", "FDD Sony"}));
        QVERIFY(again.Command8->text().startsWith(QStringLiteral("Продать ")));
        QVERIFY(again.Image1->isVisible());
        f.clickTab(11);
        QCOMPARE(f.seenAt(again.Command6[0])->objectName(), QStringLiteral("Command6(1)"));
        QCOMPARE(f.seenAt(again.Command7[0])->objectName(), QStringLiteral("Command7(2)"));
        QCOMPARE(rows(again.List5[0]), QStringList({"Клавиатура стандартная б/у", "Мышь Genius NetScroll+"}));
    }

    // The main window's button opens the shop modal; closing it destroys it,
    // and the main window's clock runs on meanwhile.
    void mainWindowOpensTheShopModal()
    {
        ShopFixture f;
        QString title;
        // The click below does not return while the modal shop is open, so the checks are queued
        // beforehand and run inside the shop's own event loop. The close() at the end is what lets
        // the click return; anything placed after the click sees the shop already closed.
        QTimer::singleShot(0, this, [&] {
            auto* shop = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
            QVERIFY(shop);
            title = shop->windowHandle()->title();
            // Centred over the main window.
            const QPoint centre = shop->geometry().center();
            // The sum of the horizontal and vertical distances may be up to 4 pixels, which leaves
            // room for the rounding of two halved sizes.
            QVERIFY((centre - f.window.geometry().center()).manhattanLength() <= 4);
            shop->close();
        });
        QTest::mouseClick(f.window.Command2, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Апгрейд вашей техники"));
        // The main window must have no shop left among its children once the click has returned.
        // Hiding the shop on close would leave one behind, and each further visit would add
        // another.
        QVERIFY(f.window.findChildren<frmUpgrade*>().isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void everyCaptionFits()
    {
        ShopFixture f;
        f.state().ScsiOwned = true;
        frmUpgrade& shop = f.open();
        // Finds the buttons on all pages, hidden ones in the stacks included, so no caption has to
        // be brought into view to be measured. The 8 pixels leave room for the button's frame
        // beside the text.
        for (QPushButton* button : shop.findChildren<QPushButton*>()) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed + 8 <= button->width(), qPrintable(button->objectName() + ": " + button->text()));
        }
        for (QLabel* label : shop.findChildren<QLabel*>()) {
            // A label that wraps may be wider than its box when measured as one line, so this
            // comparison says nothing about it. An empty label has nothing to fit.
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
        }
    }
};

// Makes the program's main function: it creates the application, runs every private slot of the
// class as a test and returns the number of failures. The include after it is needed because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFrmUpgrade)
#include "test_frmUpgrade.moc"
