// The hardware shop's trades: the restock and the refresh, what each button
// buys or sells at what price and when it is enabled, the motherboards, the
// SCSI controller, the fixed paths walked to their ends, and the money row of
// the main window after each trade. Run again at twice the scale
// (test_shop_trades.scale2).

#include "support/shop.h"
#include "ui/platform/application.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;
using test::itemData;
using test::offerOnly;
using test::rows;
using test::ShopFixture;

// Drives the hardware shop window through its own lists and buttons and compares the game state,
// the captions and the main window's money row as it goes. Each test builds a new ShopFixture, so
// no trade carries over to another. A test first sets money, ownership and prices in the state,
// then calls open(), which stocks the lists from them; later changes made straight to the state
// reach the window through a click or a call of Timer1_Timer(). Qt Test runs the private slots in
// turn, and a slot ending in _data supplies the rows for the slot of the same name without that
// ending.
class TestShopTrades : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the first test, when QTEST_MAIN has already created the
    // application that qApp points to.
    void initTestCase() { setUpApplication(*qApp); }

    // The refresh leaves a list that shows the same rows alone: its highlight,
    // its current row and the row a screen reader is on stay; a purchase
    // changes only the row that changed.
    void refreshKeepsUnchangedRows()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Keyboard level 1 and mouse level 2 fill the list with two rows, the keyboard in row 0
        // and the mouse in row 1, and leave further steps of both paths to buy below.
        s.KeyboardLevel = 1;
        s.MouseLevel = 2;
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        QListWidget* devices = shop.List5[0];
        f.clickRow(devices, 1);
        // The spies are attached after the list is filled and clicked, so they count only what the
        // refreshes and purchases do. A list cleared and refilled with the same text would still
        // compare equal by its rows, but would show here as removals, insertions or a reset.
        QSignalSpy removed(devices->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(devices->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(devices->model(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(devices->model(), &QAbstractItemModel::dataChanged);
        for (int tick = 0; tick < 3; ++tick)
            shop.Timer1_Timer();
        // No count can be negative, so a sum of zero proves that all four are zero.
        QCOMPARE(removed.count() + inserted.count() + reset.count() + changed.count(), 0);
        QCOMPARE(devices->selectedItems(), QList<QListWidgetItem*>({devices->item(1)}));
        QCOMPARE(devices->currentRow(), 1);
        f.click(shop.Command6[1]);
        // The parentheses around the braces are needed: the preprocessor does not treat braces as
        // grouping and would split the macro's arguments at the comma between the strings.
        QCOMPARE(rows(devices), QStringList({"Клавиатура Turbo Plus", "Мышь Genius NetScroll+"}));
        // dataChanged is left out of this sum because the keyboard's row has just taken new text.
        // The mouse's row must still keep its highlight, which a rebuilt list would have lost.
        QCOMPARE(removed.count() + inserted.count() + reset.count(), 0);
        QCOMPARE(devices->item(1)->isSelected(), true);
        f.click(shop.Command7[2]);
        QCOMPARE(rows(devices), QStringList({"Клавиатура Turbo Plus", "Мышь Genius NetScroll Optical"}));
        // A restock redraws the offers but keeps the motherboard list, whose rows never change.
        QSignalSpy boardsRemoved(shop.List4[0]->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy boardsReset(shop.List4[0]->model(), &QAbstractItemModel::modelReset);
        shop.Restock();
        QCOMPARE(boardsRemoved.count() + boardsReset.count(), 0);
        QCOMPARE(shop.List4[0]->count(), 17);
    }

    // A row counts as selected only while the player sees it highlighted:
    // Ctrl+click takes the highlight away and, with it, the trade.
    void onlyTheHighlightedRowTrades_data()
    {
        // The value is the list's object name: the test finds the list by it and picks the
        // matching trade button from the same string.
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
        // Monitor 3 is the single offer and monitor 5 the single one owned, so row 0 of either
        // list is a known entry.
        offerOnly(s.Monitors, {3});
        s.MonitorOwned[5] = true;
        frmUpgrade& shop = f.open();
        QListWidget* rowsOf = shop.findChild<QListWidget*>(list);
        QPushButton* trade = list == QLatin1String("List2(0)")   ? shop.Command3[0]
                             : list == QLatin1String("List3(0)") ? shop.Command4[0]
                                                                 : shop.Command5[0];
        // The monitors are on the page the shop opens with, but the motherboard list is on tab 3
        // and has to be in view before a row of it is clicked.
        if (list == QLatin1String("List4(0)"))
            f.clickTab(3);
        f.clickRow(rowsOf, 0);
        QVERIFY(trade->isEnabled());
        // The click with Ctrl toggles the row off while currentRow stays 0. A handler that went by
        // the current row would still trade here, so the trades have to go by the selection.
        test::clickRow(rowsOf, 0, Qt::ControlModifier);
        QVERIFY(rowsOf->selectedItems().isEmpty());
        QCOMPARE(rowsOf->currentRow(), 0);     // Qt keeps it current
        if (list != QLatin1String("List3(0)")) // a sale's button keeps its state, as after a restock
            QVERIFY(!trade->isEnabled());
        shop.Timer1_Timer();
        trade->setEnabled(true); // were it left enabled, a press must still trade nothing
        f.click(trade);
        // Whichever list is under test, all the possible trades are ruled out: no money moved,
        // monitor 3 not bought, monitor 5 not sold and no board taken.
        QCOMPARE(s.Money, 1000);
        QVERIFY(!s.MonitorOwned[3]);
        QVERIFY(s.MonitorOwned[5]);
        // The cast gives both sides of QCOMPARE the same type, that of MotherboardIndex; 0 means
        // that no board is owned.
        QCOMPARE(s.MotherboardIndex, uint8_t(0));
    }

    // Reopened with a path complete, its last button is in view and disabled,
    // whatever the money; by mouse or by keyboard it buys nothing more.
    void reopenedCompletePathsShowTheirLastButtonDisabled()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // Keyboard level 3 and mouse level 4 are the ends of their paths, so there is no further
        // step to buy.
        s.KeyboardLevel = 3;
        s.MouseLevel = 4;
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        // Command6[0] only marks the place to look at. The buttons of a path share one spot, and
        // seenAt() gives the one the player sees there, here the third.
        QCOMPARE(f.seenAt(shop.Command6[0]), shop.Command6[2]);
        QCOMPARE(shop.Command6[2]->text(), QStringLiteral("Апгрейд на беспроводную клавиатуру за $36"));
        QVERIFY(!shop.Command6[2]->isEnabled());
        QCOMPARE(f.seenAt(shop.Command7[0]), shop.Command7[3]);
        QCOMPARE(shop.Command7[3]->text(), QStringLiteral("Апгрейд на беспроводную NetScroll Wireless за $10"));
        QVERIFY(!shop.Command7[3]->isEnabled());
        // The refresh compares prices with money, and $1000 would cover both $36 and $10, so the
        // buttons stay disabled only if the completed level is taken into account as well.
        shop.Timer1_Timer();
        QVERIFY(!shop.Command6[2]->isEnabled());
        QVERIFY(!shop.Command7[3]->isEnabled());
        f.click(shop.Command6[2]);
        f.click(shop.Command7[3]);
        QCOMPARE(s.Money, 1000);
        QCOMPARE(rows(shop.List5[0]), QStringList({"Беспроводная клавиатура", "Мышь Genius NetScroll Wireless"}));
    }

    // A restock after a trade keeps the page in view.
    void restockKeepsThePageInView()
    {
        ShopFixture f;
        // Hard disks use index 3 of the control arrays and tab 6, just as the processors use index
        // 1 and tab 4.
        offerOnly(f.state().HardDisks, {2});
        frmUpgrade& shop = f.open();
        f.clickTab(6);
        f.clickRow(shop.List2[3], 0);
        f.click(shop.Command3[3]);
        // The tab strip and the page are checked apart, since one could change without the other.
        QCOMPARE(shop.TabStrip1->selectedTab(), 6);
        QVERIFY(shop.Upgrade[6]->isVisible());
        QCOMPARE(rows(shop.List3[3]), QStringList({"disk 2"}));
    }

    // Follows each monitor to its list. Monitor 1 passes and is offered; 4 would pass but is
    // owned; 7 is not owned but fails on its year; 2, 4 and 9 are listed as owned in the order of
    // their entries, not in the order they were set.
    void restockListsOwnedAndOffered()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {1, 4, 7});
        s.Monitors[7].MinYear = 3; // too new for 2002
        s.MonitorOwned[9] = true;
        s.MonitorOwned[2] = true;
        s.MonitorOwned[4] = true; // owned: never offered, whatever its chance
        offerOnly(s.MemoryModules, {0, 24});
        frmUpgrade& shop = f.open();
        QCOMPARE(rows(shop.List2[0]), QStringList({"monitor 1"}));
        // The item data holds the entry's index in the catalogue, which the row number does not
        // give: row 0 here is entry 1. The trades need that index to find the right entry.
        QCOMPARE(itemData(shop.List2[0]), QList<int>({1}));
        QCOMPARE(rows(shop.List3[0]), QStringList({"monitor 2", "monitor 4", "monitor 9"}));
        QCOMPARE(itemData(shop.List3[0]), QList<int>({2, 4, 9}));
        QCOMPARE(itemData(shop.List2[2]), QList<int>({0, 24}));
        QVERIFY(shop.List2[1]->count() == 0 && shop.List3[1]->count() == 0);
        // One draw per entry not owned: 13 + 77 + 25 + 12 less the three monitors owned.
        QCOMPARE(f.game.fakes.random.draws, 124);
        // The generator is reseeded once for the whole restock, not once per category. The count
        // of draws above also shows that monitor 7 takes a draw although it is too new: only
        // ownership saves one, so 127 less 3 makes 124.
        QCOMPARE(f.game.fakes.random.reseeds, 1);
        QCOMPARE(shop.List4[0]->count(), 17);
        QCOMPARE(shop.List4[0]->item(16)->text(), QStringLiteral("board 17"));
        // A fresh restock leaves no row current, so nothing is chosen until the player clicks.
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
        // An entry that is too new still uses up its draw. Were it skipped, monitor 2 would get
        // 0.1, monitor 3 would get 0.4 and monitor 5 would get 0.49, and the offers would be 2, 3
        // and 5.
        s.Monitors[1].MinYear = 5; // draws 0.1 but is too new
        // The draws go to monitors 0 to 5 in order, and a draw below the chance of 0.5 passes:
        // 0.1, 0.4 and 0.49 do, for monitors 1, 2 and 4. Monitor 1 then falls out by its year,
        // which leaves 2 and 4.
        f.game.fakes.random.numbers = {0.9f, 0.1f, 0.4f, 0.6f, 0.49f, 0.99f};
        frmUpgrade& shop = f.open();
        QCOMPARE(itemData(shop.List2[0]), QList<int>({2, 4}));
    }

    // The rows come in pairs around a price: with exactly that much money the button is enabled,
    // with a dollar less it is not. The exchange has a single row because it costs nothing, so
    // even 0 is enough.
    void updateThresholds_data()
    {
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
        // The exchange starts from board 2 at $120 and picks board 5 at $80. The "board" rows
        // start with no board, so the same board 2 is then bought at its full price.
        if (what == QLatin1String("exchange"))
            s.MotherboardIndex = 2;
        // The money is set before the shop opens, so that the first refresh already works with it
        // and the check before the timer's tick means something.
        s.Money = money;
        frmUpgrade& shop = f.open();
        QPushButton* button = nullptr;
        if (what == QLatin1String("floppy")) {
            button = shop.Command2[0];
        } else if (what == QLatin1String("offer")) {
            f.clickRow(shop.List2[0], 0);
            button = shop.Command3[0];
        } else if (what == QLatin1String("case")) {
            // The fixed buttons are read without opening their tab: isEnabled() does not depend on
            // the page being in view. Only the cases that need a selected row have to click first.
            button = shop.Command1[0];
        } else if (what == QLatin1String("board") || what == QLatin1String("exchange")) {
            f.clickTab(3);
            // Rows count from 0 and boards from 1, so row 1 is board 2 and row 4 is board 5.
            f.clickRow(shop.List4[0], what == QLatin1String("board") ? 1 : 4);
            button = shop.Command5[0];
        } else if (what == QLatin1String("keyboard")) {
            button = shop.Command6[0];
        } else if (what == QLatin1String("mouse")) {
            button = shop.Command7[0];
        } else {
            button = shop.Command8;
        }
        QCOMPARE(button->isEnabled(), enabled);
        // The timer's refresh comes to the same.
        shop.Timer1_Timer();
        QCOMPARE(button->isEnabled(), enabled);
    }

    // The money changes here without any click in the shop, as when the game goes on behind it.
    // The selected offer at $125 must lose its button on the next tick, when only $124 is left.
    void offerButtonFollowsMoneyOnTheTimer()
    {
        ShopFixture f;
        offerOnly(f.state().Monitors, {3});
        f.state().Monitors[3].Price = 125;
        frmUpgrade& shop = f.open();
        f.clickRow(shop.List2[0], 0);
        QVERIFY(shop.Command3[0]->isEnabled());
        f.state().Money = 124;
        shop.Timer1_Timer();
        QVERIFY(!shop.Command3[0]->isEnabled());
    }

    // The owned row has no money at all, since a sale needs none. The sale price is nine tenths of
    // the price with the fraction dropped: 125 gives 112.5, shown as $112.
    void scsiBox_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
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
        // isVisible() is true only while the page around the image is shown too, so tab 2 has to
        // be opened before this check.
        QCOMPARE(shop.Image1->isVisible(), owned);
        // The label in front is the one seen at their shared place.
        QLabel* seen = qobject_cast<QLabel*>(f.seenAt(shop.Label4[0]));
        // If something other than a label were in front, the cast would give null and this
        // comparison would end the test before the text is read through the pointer.
        QCOMPARE(seen, owned ? shop.Label4[1] : shop.Label4[0]);
        if (owned)
            QCOMPARE(seen->text(), QStringLiteral("У вас есть контроллер Mylex AcceleRAID: \nконтроллер"));
        else
            QCOMPARE(seen->text(), QStringLiteral("У вас нет контроллера SCSI"));
    }

    // Follows the money through two purchases and two sales: 1000 less 125 is 875, less 100 is
    // 775, plus 112 is 887, plus 100 is 987. Each trade restocks the lists, so a row has to be
    // clicked anew before the next one.
    void buyAndSellComponents()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        offerOnly(s.Monitors, {0, 3});
        s.Monitors[0].Price = 100;
        s.Monitors[3].Price = 125;
        frmUpgrade& shop = f.open();

        // Entries 0 and 3 are on offer, so row 1 is entry 3.
        f.clickRow(shop.List2[0], 1);
        QCOMPARE(shop.Text1[0]->text(), QStringLiteral("описание, monitor 3"));
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $125"));
        f.click(shop.Command3[0]);
        QCOMPARE(s.Money, 875);
        QCOMPARE(f.moneyRow(), QStringLiteral("$875"));
        QVERIFY(s.MonitorOwned[3]);
        QCOMPARE(itemData(shop.List3[0]), QList<int>({3}));
        QCOMPARE(itemData(shop.List2[0]), QList<int>({0}));
        // The restock after the purchase clears both selections, which is what disables the buy
        // button, for the money would still cover entry 0. The description of the bought monitor
        // stays in the text box.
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
        f.click(shop.Command4[0]);
        QCOMPARE(s.Money, 887);
        QVERIFY(s.MonitorOwned[0]);

        f.clickRow(shop.List3[0], 0);
        // Entry 0 is the exception to the nine tenths: at that rate it would bring $90, but it
        // sells for the $100 it cost.
        QCOMPARE(shop.Command4[0]->text(), QStringLiteral("Продать за $100")); // entry 0 at full price
        f.click(shop.Command4[0]);
        QCOMPARE(s.Money, 987);
        QVERIFY(!shop.Command4[0]->isEnabled()); // the last one sold
    }

    // Guards the boundary of the purchase itself, not just of the button: a price equal to the
    // money is accepted and leaves 0.
    void buyingAtExactlyTheMoneyLeavesNothing()
    {
        ShopFixture f;
        offerOnly(f.state().Processors, {5});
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

    // Indexes 4 to 7 of the control arrays have nothing to sell here and sit on tabs 7 to 10.
    // Their pages must still open, with both lists empty and both buttons disabled.
    void emptyCategoryPagesStayIdle()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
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

    // Covers the three ways a board is priced: the full price while none is owned, the difference
    // when the chosen board is dearer, and nothing when it costs the same or less. No difference
    // is paid back: going from the $95 board to the $80 one leaves the money at 0.
    void motherboards()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        s.Motherboards[1].Price = 120;
        s.Motherboards[2].Price = 80;
        s.Motherboards[3].Price = 95;
        // An empty middle part keeps its line in the description, so board 3 shows a blank line
        // between its first and last parts.
        s.Motherboards[3].Info2.clear();
        s.Money = 119;
        frmUpgrade& shop = f.open();
        f.clickTab(3);
        f.clickRow(shop.List4[0], 0);
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Купить за $120"));
        QVERIFY(!shop.Command5[0]->isEnabled());
        f.click(shop.Command5[0]);
        QCOMPARE(s.MotherboardIndex, uint8_t(0));

        // The state is changed directly, and it is the click on the next row that makes the shop
        // work out the button again.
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
        // The trade clears the selection and disables the button but leaves the last caption
        // standing, so the caption alone does not tell that a trade is possible.
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Купить за $80"));
        QCOMPARE(shop.Label3[0]->text(), QStringLiteral("У вас материнская плата board 2."));

        f.clickRow(shop.List4[0], 2); // 80 -> 95
        QCOMPARE(shop.Text2[0]->toPlainText(), QStringLiteral("board 3 info\n\nboard 3 info3"));
        QCOMPARE(shop.Command5[0]->text(), QStringLiteral("Апгрейд за $15"));
        f.click(shop.Command5[0]);
        // Board 3 at 95 less the owned board 2 at 80 makes 15, and 120 less 15 leaves 105.
        QCOMPARE(s.Money, 105);
        QCOMPARE(s.MotherboardIndex, uint8_t(3));

        // With no money left, the button can be enabled only because an exchange is free.
        s.Money = 0;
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
        // Row 3 is board 4 at $80. It stays selected while the test moves to tab 12, so a handler
        // shared by both buttons would have a board to buy.
        f.clickRow(shop.List4[0], 3);
        QVERIFY(shop.Command5[0]->isEnabled());
        f.clickTab(12);
        QCOMPARE(shop.Command5[1]->text(), QStringLiteral("Купить за $0"));
        QCOMPARE(f.seenAt(shop.Command5[1]), shop.Command5[1]);
        QVERIFY(!shop.Command5[1]->isEnabled());
        f.click(shop.Command5[1]);
        // Every Tab stop of the page, pressed with Space and Return.
        shop.TabStrip1->setFocus(Qt::TabFocusReason);
        // The walk starts at the tab strip, so each Tab moves one stop further. The focus is
        // checked before the keys are sent, so that they are known to go to some other control.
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
        // A disabled button cannot take the focus, so it is given only after the button is
        // enabled. The key and the click then reach the button's handler, which has to refuse by
        // itself.
        shop.Command5[1]->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Space);
        f.click(shop.Command5[1]);
        QCOMPARE(s.Money, 1000);
        QCOMPARE(s.MotherboardIndex, uint8_t(0));
        QCOMPARE(shop.Command5[1]->text(), QStringLiteral("Купить за $0"));
        // The keys sent during the walk must not have turned the page either, or the presses above
        // would have been made on another one.
        QCOMPARE(shop.TabStrip1->selectedTab(), 12);
        // The choice on the motherboard page stands, still to be bought there.
        f.clickTab(3);
        QCOMPARE(shop.List4[0]->selectedItems(), QList<QListWidgetItem*>({shop.List4[0]->item(3)}));
        f.click(shop.Command5[0]);
        QCOMPARE(s.MotherboardIndex, uint8_t(4));
        // The one purchase made is that of board 4: 1000 less 80.
        QCOMPARE(s.Money, 920);
    }

    // Each fixed path walked from where the row starts to its end by clicks on
    // the button seen at the path's place: before each click the button there,
    // its caption and whether it is enabled; after it the money, the main
    // window's money row and the status list. The last click comes after a
    // refresh, which must leave the path's end in view as it was: the case's
    // last button says what is owned and does nothing, the floppy drive sold
    // can be bought again, a complete keyboard or mouse path keeps its last
    // button greyed, and a press of it trades nothing. The levels are the
    // play's CaseLevel, FloppyOwned, KeyboardLevel and MouseLevel.
    void fixedPathsWalkedToTheirEnd_data()
    {
        QTest::addColumn<int>("tab");
        // The four numbers are in the order CaseLevel, FloppyOwned, KeyboardLevel, MouseLevel, the
        // same as in the "levels" column; the floppy drive counts as 0 or 1.
        QTest::addColumn<QList<int>>("levelsBefore");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("place"); // where the path's buttons are seen
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QList<int>>("moneyLeft");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<QStringList>>("statusRows"); // before the first click, then after each
        QTest::addColumn<QList<QList<int>>>("levels"); // after each click
        // The money is the exact sum of the steps, 18 + 22 + 35 + 70 = 145, so the last upgrade
        // leaves 0. The button after it is enabled even so, as it has nothing to charge.
        QTest::newRow("case") << 2 << QList<int>{0, 0, 0, 0} << 145 << "Command1(0)"
                              << QStringList{"Command1(0)", "Command1(1)", "Command1(2)", "Command1(3)", "Command1(4)"}
                              << QStringList{"Купить корпус AT за $18", "Апгрейд корпуса на ATX за $22",
                                             "Апгрейд корпуса на ATX 2.03 за $35",
                                             "Апгрейд корпуса на Full Tower за $70",
                                             "У вас уже есть корпус Full Tower"}
                              << QList<bool>{true, true, true, true, true} << QList<int>{127, 105, 70, 0, 0}
                              << "List1"
                              << QList<QStringList>{{"Нет корпуса", "Нет FDD"},
                                                    {"Корпус AT", "Нет FDD"},
                                                    {"Корпус ATX", "Нет FDD"},
                                                    {"Корпус ATX 2.03", "Нет FDD"},
                                                    {"Корпус Full Tower", "Нет FDD"},
                                                    {"Корпус Full Tower", "Нет FDD"}}
                              << QList<QList<int>>{{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {4, 0, 0, 0}};
        // The drive sells for 13, nine tenths of 15 being 13.5 with the fraction dropped, so the
        // round trip costs $2: 985, then 998, then 983.
        QTest::newRow("floppy drive, bought, sold, bought again")
            << 2 << QList<int>{0, 0, 0, 0} << 1000 << "Command2(0)"
            << QStringList{"Command2(0)", "Command2(1)", "Command2(0)"}
            << QStringList{"Купить флоппи-дисковод за $15", "Продать флоппи-дисковод за $13",
                           "Купить флоппи-дисковод за $15"}
            << QList<bool>{true, true, true} << QList<int>{985, 998, 983} << "List1"
            << QList<QStringList>{{"Нет корпуса", "Нет FDD"},
                                  {"Нет корпуса", "FDD Sony"},
                                  {"Нет корпуса", "Нет FDD"},
                                  {"Нет корпуса", "FDD Sony"}}
            << QList<QList<int>>{{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}};
        // The last button is listed twice: first as the purchase at level 2, then disabled at
        // level 3 with the same caption. The last two entries for money, status and levels are
        // therefore equal.
        QTest::newRow("keyboard") << 11 << QList<int>{0, 0, 0, 0} << 1000 << "Command6(0)"
                                  << QStringList{"Command6(0)", "Command6(1)", "Command6(2)", "Command6(2)"}
                                  << QStringList{"Купить клавиатуру б/у за $2",
                                                 "Апгрейд на клавиатуру Turbo-Plus за $5",
                                                 "Апгрейд на беспроводную клавиатуру за $36",
                                                 "Апгрейд на беспроводную клавиатуру за $36"}
                                  << QList<bool>{true, true, true, false} << QList<int>{998, 993, 957, 957}
                                  << "List5(0)"
                                  << QList<QStringList>{{},
                                                        {"Клавиатура стандартная б/у"},
                                                        {"Клавиатура Turbo Plus"},
                                                        {"Беспроводная клавиатура"},
                                                        {"Беспроводная клавиатура"}}
                                  << QList<QList<int>>{{0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 3, 0}, {0, 0, 3, 0}};
        // The keyboard's path complete already: the mouse's row comes after the keyboard's.
        QTest::newRow("mouse") << 11 << QList<int>{0, 0, 3, 0} << 1000 << "Command7(0)"
                               << QStringList{"Command7(0)", "Command7(1)", "Command7(2)", "Command7(3)",
                                              "Command7(3)"}
                               << QStringList{"Купить мышь Key Mouse за $3", "Апгрейд на мышь Genius NetScroll+ за $4",
                                              "Апгрейд на Genius NetScroll Optical за $5",
                                              "Апгрейд на беспроводную NetScroll Wireless за $10",
                                              "Апгрейд на беспроводную NetScroll Wireless за $10"}
                               << QList<bool>{true, true, true, true, false} << QList<int>{997, 993, 988, 978, 978}
                               << "List5(0)"
                               << QList<QStringList>{{"Беспроводная клавиатура"},
                                                     {"Беспроводная клавиатура", "Мышь Key Mouse"},
                                                     {"Беспроводная клавиатура", "Мышь Genius NetScroll+"},
                                                     {"Беспроводная клавиатура", "Мышь Genius NetScroll Optical"},
                                                     {"Беспроводная клавиатура", "Мышь Genius NetScroll Wireless"},
                                                     {"Беспроводная клавиатура", "Мышь Genius NetScroll Wireless"}}
                               << QList<QList<int>>{{0, 0, 3, 1}, {0, 0, 3, 2}, {0, 0, 3, 3}, {0, 0, 3, 4}, {0, 0, 3, 4}};
    }

    void fixedPathsWalkedToTheirEnd()
    {
        QFETCH(int, tab);
        QFETCH(QList<int>, levelsBefore);
        QFETCH(int, money);
        QFETCH(QString, place);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, captions);
        QFETCH(QList<bool>, enabled);
        QFETCH(QList<int>, moneyLeft);
        QFETCH(QString, status);
        QFETCH(QList<QStringList>, statusRows);
        QFETCH(QList<QList<int>>, levels);
        ShopFixture f;
        test::WholeGame& s = f.state();
        s.CaseLevel = uint8_t(levelsBefore[0]);
        s.FloppyOwned = levelsBefore[1] != 0;
        s.KeyboardLevel = uint8_t(levelsBefore[2]);
        s.MouseLevel = uint8_t(levelsBefore[3]);
        s.Money = money;
        frmUpgrade& shop = f.open();
        f.clickTab(tab);
        // This is the path's first button and serves throughout as the spot to look at, even once
        // another button covers it.
        QWidget* at = shop.findChild<QPushButton*>(place);
        auto* statusList = shop.findChild<QListWidget*>(status);
        // A wrong object name in the data fails here instead of ending in a null pointer below.
        QVERIFY(at && statusList);
        QCOMPARE(rows(statusList), statusRows[0]);
        for (qsizetype step = 0; step < seen.size(); ++step) {
            if (step == seen.size() - 1)
                shop.Timer1_Timer();
            // The button is looked up again on each step, because a click can bring another one to
            // the front. The cast gives null if what is seen there is not a button.
            auto* button = qobject_cast<QPushButton*>(f.seenAt(at));
            QVERIFY(button);
            QCOMPARE(button->objectName(), seen[step]);
            QCOMPARE(button->text(), captions[step]);
            QCOMPARE(button->isEnabled(), enabled[step]);
            f.click(button);
            QCOMPARE(s.Money, moneyLeft[step]);
            QCOMPARE(f.moneyRow(), QStringLiteral("$%1").arg(moneyLeft[step]));
            // statusRows has one entry more than the other lists, its first being the state before
            // any click, hence step + 1.
            QCOMPARE(rows(statusList), statusRows[step + 1]);
            // All four levels are compared, so a click that also moved another path would fail the
            // step.
            QCOMPARE(QList<int>({s.CaseLevel, s.FloppyOwned, s.KeyboardLevel, s.MouseLevel}), levels[step]);
        }
    }

    // No timer tick comes between a click and its check, so the purchase itself has to update the
    // main window: 1000 less 2 is 998, less 3 is 995.
    void keyboardPurchaseShowsOnTheMainWindowAtOnce()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(11);
        f.click(shop.Command6[0]);
        QCOMPARE(f.moneyRow(), QStringLiteral("$998"));
        f.click(shop.Command7[0]);
        QCOMPARE(f.moneyRow(), QStringLiteral("$995"));
    }

    void microphonePageChangesNothing()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        f.clickTab(13);
        // This has to be a copy: a reference would follow the state, and the comparisons below
        // would hold whatever the clicks did.
        const test::WholeGame before = f.state();
        // The first button of each group gives the place, and the last one is seen there. Their
        // captions offer a purchase and they are enabled, yet a press must leave money and levels
        // as they were.
        QCOMPARE(f.seenAt(shop.Command6[3]), shop.Command6[5]);
        QCOMPARE(shop.Command6[5]->text(), QStringLiteral("Купить микрофон за $4"));
        QCOMPARE(f.seenAt(shop.Command7[4]), shop.Command7[7]);
        QCOMPARE(shop.Command7[7]->text(), QStringLiteral("Купить мышь Key Mouse за $3"));
        f.click(shop.Command6[5]);
        f.click(shop.Command7[7]);
        QCOMPARE(f.state().Money, before.Money);
        QCOMPARE(f.state().KeyboardLevel, before.KeyboardLevel);
        QCOMPARE(f.state().MouseLevel, before.MouseLevel);
        QVERIFY(shop.Command6[5]->isEnabled() && shop.Command7[7]->isEnabled());
    }

    // The small prices show the fraction being dropped: 10 sells for exactly 9, while 1 gives 0.9
    // and so sells for nothing.
    void scsiBuyAndSell_data()
    {
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("sale");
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
        // The price is set before opening, so that the first caption and the first check against
        // the money use it.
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
        // Buying and selling back loses what the sale price falls short by: at 125 the money ends
        // at 987, at 10 and at 1 it ends at 999.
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
        shop.Command2[0]->setEnabled(true); // as a stale refresh would leave it
        // Enabling the button by force takes away its protection, so the handler has to compare
        // the money with the price again before it charges.
        f.click(shop.Command2[0]);
        QCOMPARE(s.Money, 10);
        QVERIFY(!s.FloppyOwned);
        // The refused press also brings the button back in line with the money.
        QVERIFY(!shop.Command2[0]->isEnabled());
        // Likewise for an offer and the case.
        shop.Command1[0]->setEnabled(true);
        // One dollar short of the AT case's $18.
        s.Money = 17;
        f.click(shop.Command1[0]);
        QCOMPARE(s.Money, 17);
        QCOMPARE(int(s.CaseLevel), 0);
    }
};

// Supplies main() with the application object and runs the class. The .moc file has to be included
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestShopTrades)
#include "test_shop_trades.moc"
