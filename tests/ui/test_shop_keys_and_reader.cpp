// The hardware shop by keyboard and screen reader: the Tab order of each page,
// the keys that switch tabs, where the focus goes after a press and the mark it
// shows, and what a screen reader is told of the pages, the boxes, the prices
// and the money left. Run again at twice the scale
// (test_shop_keys_and_reader.scale2).

#include "support/shop.h"
#include "ui/platform/application.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;
using test::accessibleText;
using test::NamesAtFocus;
using test::offerOnly;
using test::rowDescription;
using test::rowMarked;
using test::rows;
using test::selectedRows;
using test::ShopFixture;

class TestShopKeysAndReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // Ctrl+Tab and Ctrl+Shift+Tab (Backtab with Shift and Control, as X11
    // sends it) from a list on the page; the arrows on the strip, wrapping.
    void keyboardSwitchesTabs()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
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
        for (qsizetype i = 0; i <= stops.size(); ++i) {
            f.key(Qt::Key_Tab);
            forth << f.focusName();
            if (i == stops.size())
                break; // back on the strip
            // The focus stands on the control seen at its place, never under another.
            QWidget* focus = QApplication::focusWidget();
            QWidget* seen = f.seenAt(focus);
            QVERIFY2(seen == focus || focus->isAncestorOf(seen), qPrintable(f.focusName()));
        }
        QCOMPARE(forth, stops + QStringList({"TabStrip1"}));
        QStringList back;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            f.key(Qt::Key_Backtab, Qt::ShiftModifier);
            back.prepend(f.focusName());
        }
        QCOMPARE(back, stops);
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
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Home, Qt::Key_Delete})
            f.key(key);
        f.key(Qt::Key_A, Qt::ControlModifier);
        f.key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(shop.Text1[0]->text(), QStringLiteral("описание, monitor 3"));
        QVERIFY(QAccessible::queryAccessibleInterface(shop.Text1[0])->state().readOnly);
        QCOMPARE(f.focusName(), QStringLiteral("Text1(0)")); // still there to be read
        f.key(Qt::Key_Tab);
        QCOMPARE(f.focusName(), QStringLiteral("Command3(0)"));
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
        if (!list.isEmpty())
            f.clickRow(shop.findChild<QListWidget*>(list), 0); // board 1 costs 201
        auto* pressed = shop.findChild<QPushButton*>(button);
        QCOMPARE(accessibleText(pressed, QAccessible::Description), buttonBefore);
        pressed->setFocus(Qt::TabFocusReason);
        f.key(Qt::Key_Space);
        QWidget* focused = QApplication::focusWidget();
        const bool isList = qobject_cast<QListWidget*>(focused) != nullptr;
        QCOMPARE(accessibleText(focused, isList ? QAccessible::Name : QAccessible::Description), focusedAfter);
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
        s.Monitors[3].Price = 1250;
        s.MonitorOwned[4] = true;
        s.Motherboards[2].Price = 80;
        s.MotherboardIndex = 2;
        frmUpgrade& shop = f.open();
        QCOMPARE(rowDescription(shop.List2[0], 0), QStringLiteral("Купить за $1250"));
        QCOMPARE(rowDescription(shop.List3[0], 0), QStringLiteral("Продать за $93"));
        f.clickRow(shop.List2[0], 0);
        QVERIFY(!shop.Command3[0]->isEnabled());
        QCOMPARE(rowDescription(shop.List4[0], 0), QStringLiteral("Апгрейд за $121"));
        QCOMPARE(rowDescription(shop.List4[0], 1), QStringLiteral("Обмен"));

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

    // After a press the focus goes where the player goes on: the button now at
    // the pressed one's place, or the list; never out of sight, never to another
    // tab, and nothing highlighted. Pressed by a key, the player sees where the
    // focus went: a list marks its first row (current, not highlighted), so Space
    // takes that row and Down the next; clicked, the shop stays as the mouse
    // player always saw it, with no mark round a row that is not selected.
    void focusAfterAPress_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("press");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("markedRow");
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
        offerOnly(s.Processors, {2, 7});
        offerOnly(s.HardDisks, {1, 4});
        s.HardDiskOwned[6] = true;
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("disk sold")))
            s.HardDiskOwned[8] = true;
        s.FloppyOwned = button == QLatin1String("Command2(1)");
        s.KeyboardLevel = button == QLatin1String("Command6(2)") ? 2 : 0;
        frmUpgrade& shop = f.open();
        f.clickTab(tab);
        if (!list.isEmpty())
            f.clickRow(shop.findChild<QListWidget*>(list), 0);
        auto* pressed = shop.findChild<QPushButton*>(button);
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
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(strip->child(i)->role(), QAccessible::PageTab);
            QCOMPARE(bool(strip->child(i)->state().selected), i == 1);
        }
        QCOMPARE(strip->child(1)->text(QAccessible::Name), QStringLiteral("Корпус"));
    }
};

QTEST_MAIN(TestShopKeysAndReader)
#include "test_shop_keys_and_reader.moc"
