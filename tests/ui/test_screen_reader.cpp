// What a screen-reader player hears, window by window: the row a list is
// entered on, the clock's time, a trade in the shop, the ticket's numbers, the
// menus opened by keyboard, and the buttons that do nothing. The events run
// under tests/ui/screen_reader_session.sh (test_screen_reader.session), where
// Qt sends them; the offscreen run skips those and checks the rest.

#include "support/keys.h"
#include "support/main_window.h"
#include "support/reader_events.h"
#include "support/rows.h"
#include "support/shop.h"
#include "support/shown.h"
#include "ui/lottery/frmLoto.h"
#include "ui/main/frmClock.h"
#include "ui/main/frmComp.h"
#include "ui/saves/save_commands.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/tab_strip.h"
#include "ui/shop/frmUpgrade.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace vostal;
using namespace vostal::ui;
using test::ReaderEvents;
using test::selectedRows;
using test::showActive;

namespace {

#define SKIP_WITHOUT_A_READER()                                                                                    \
    if (!ReaderEvents::active())                                                                                   \
    QSKIP("Qt sends accessibility events only where a screen reader could listen: "                               \
          "test_screen_reader.session runs this under X with the AT-SPI bus")

// The events Qt and the game post for later (a list telling its row once Qt
// has told of the list), handled as the event loop would.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The main window, shown and active, its clock stopped.
struct MainWindow : test::ShownMainWindow {
    MainWindow() { showActive(&window); }
};

// The shop over the main window, shown and active, on the tab given.
struct Shop : test::ShopOverMainWindow {
    explicit Shop(int tab)
    {
        showActive(&window);
        open();
        shop->TabStrip1->setSelectedTab(tab);
        shop->TabStrip1_Click();
        shop->TabStrip1->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // Entering a list by Tab or Shift+Tab tells its current row after the list,
    // where a reader stays; a list without one gets its first row current, and
    // nothing highlighted. The first Down then reads the second row.
    void enteringAListTellsItsRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("afterDown");
        QTest::newRow("Shift+Tab to the status") << int(Qt::Key_Backtab) << "List5" << "Настроение: Качок"
                                                 << "Деньги: $1000";
        QTest::newRow("Tab to the software") << int(Qt::Key_Tab) << "List3"
                                             << "Операционная система: Windows 2000 Professional SP1"
                                             << "Разрешение экрана: 800x600x16bit@85Hz";
    }

    void enteringAListTellsItsRow()
    {
        QFETCH(int, key);
        QFETCH(QString, list);
        QFETCH(QString, heard);
        QFETCH(QString, afterDown);
        MainWindow w;
        auto* entered = w.window.findChild<QListWidget*>(list);
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        test::press(&w.window, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
        QCOMPARE(QApplication::focusWidget(), entered);
        QCOMPARE(ReaderEvents::lastSpoken(), heard);
        QCOMPARE(ReaderEvents::told().last().role, QAccessible::ListItem);
        QCOMPARE(selectedRows(entered).size(), 0);
        test::press(&w.window, Qt::Key_Down);
        settle();
        QCOMPARE(ReaderEvents::lastSpoken(), afterDown);
    }

    // A list left without a current row (the shop's, after a trade) gets its
    // first row current again when Tab enters it, unhighlighted, and tells it.
    void aListWithoutACurrentRowGetsTheFirst()
    {
        Shop w(1);
        w.game.play.Money = 5000;
        QListWidget* offers = w.shop->List2[0];
        QVERIFY(offers->count() > 0);
        offers->QAbstractItemView::setCurrentIndex(QModelIndex());
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != offers; ++tabs)
            test::press(w.shop.get(), Qt::Key_Tab);
        settle();
        QVERIFY2(QApplication::focusWidget() == offers, qPrintable(QApplication::focusWidget()->objectName()));
        QCOMPARE(offers->currentRow(), 0);
        QCOMPARE(selectedRows(offers).size(), 0);
        QCOMPARE(ReaderEvents::told().last().name, offers->item(0)->text());
        QCOMPARE(ReaderEvents::told().last().object, offers);
        QCOMPARE(ReaderEvents::told().last().child, 0);
    }

    // A list of one row: heard on Tab in, and again on each key that moves
    // nowhere, as a copy of the row (the reader would not speak the row it is
    // on twice).
    void aOneRowListSpeaksItsRow()
    {
        Shop w(11);
        w.game.play.Money = 1000;
        test::press(w.shop.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.shop->Command6[0]);
        test::press(w.shop.get(), Qt::Key_Return);
        QCOMPARE(w.game.play.KeyboardLevel, 1);
        QListWidget* status = w.shop->List5[0];
        QCOMPARE(status->count(), 1);
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        status->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(ReaderEvents::lastSpoken(), QStringLiteral("Клавиатура стандартная б/у"));
        for (const Qt::Key press : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End}) {
            ReaderEvents::clear();
            test::press(w.shop.get(), press);
            settle();
            QCOMPARE(ReaderEvents::told().size(), 1);
            QCOMPARE(ReaderEvents::told().last().name, QStringLiteral("Клавиатура стандартная б/у"));
            QCOMPARE(ReaderEvents::told().last().role, QAccessible::ListItem);
            QVERIFY(ReaderEvents::told().last().object != status);
        }
        QCOMPARE(selectedRows(status).size(), 0);
    }

    // After a key that moved nowhere the reader stands on a copy of the row,
    // and the row's own selection event goes to an object it is not on: Space
    // taking the row is told to the copy too, selected.
    void aRowSelectedOnItsCopyIsTold()
    {
        Shop w(11);
        w.game.play.Money = 1000;
        test::press(w.shop.get(), Qt::Key_Tab);
        test::press(w.shop.get(), Qt::Key_Return);
        QListWidget* status = w.shop->List5[0];
        QCOMPARE(status->count(), 1);
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        status->setFocus(Qt::TabFocusReason);
        settle();
        test::press(w.shop.get(), Qt::Key_Down);
        settle();
        const QObject* copy = ReaderEvents::told().last().object;
        QVERIFY(copy != status);
        ReaderEvents::selections().clear();
        test::press(w.shop.get(), Qt::Key_Space);
        settle();
        QVERIFY(status->item(0)->isSelected());
        QVERIFY(ReaderEvents::selections().contains(qMakePair(copy, true)));
        // Entered anew, the reader is on the row itself, of which Qt tells:
        // the copy is told nothing more.
        w.shop->TabStrip1->setFocus(Qt::TabFocusReason);
        status->setFocus(Qt::TabFocusReason);
        settle();
        ReaderEvents::selections().clear();
        status->clearSelection();
        settle();
        QVERIFY(!status->item(0)->isSelected());
        QVERIFY(!ReaderEvents::selections().isEmpty());
        for (const auto& selection : ReaderEvents::selections())
            QCOMPARE(selection.first, status);
    }

    // A reader speaks the list it enters through a row by the list's name: the
    // board list is named by the sentence over it and the money, on entering
    // and as the focus comes back to it after a board is bought by key.
    void theBoardListIsHeardWithItsSentence()
    {
        Shop w(3);
        w.game.play.Money = 1000;
        QListWidget* boards = w.shop->List4[0];
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        boards->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(ReaderEvents::told().last().object, boards);
        QCOMPARE(ReaderEvents::told().last().child, 0);
        QCOMPARE(ReaderEvents::told().last().within,
                 QStringLiteral("Сейчас у вас нет материнской платы, но вы можете купить её: Деньги: $1000"));
        test::press(w.shop.get(), Qt::Key_Space);
        w.shop->Command5[0]->setFocus(Qt::TabFocusReason);
        ReaderEvents::clear();
        test::press(w.shop.get(), Qt::Key_Return);
        settle();
        QCOMPARE(w.game.play.MotherboardIndex, 1);
        QCOMPARE(QApplication::focusWidget(), boards);
        QCOMPARE(ReaderEvents::told().last().object, boards);
        QCOMPARE(ReaderEvents::told().last().child, 0);
        QCOMPARE(ReaderEvents::told().last().within, QStringLiteral("У вас материнская плата board 1. Деньги: $799"));
    }

    // The clock window is a dialog named "Часы" whose description is the time
    // it shows, which a reader speaks with the window; its one child is the
    // loudspeaker, so the labels do not stand in for the description.
    void theClockWindowTellsTheTime()
    {
        MainWindow w;
        w.window.mnClock->trigger();
        frmClock* clock = w.window.loadedClockWindow();
        QVERIFY(clock);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(clock);
        QCOMPARE(heard->role(), QAccessible::Dialog);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Часы"));
        QCOMPARE(heard->text(QAccessible::Description), QStringLiteral("Воскресенье, 8:01, 2 января 2002 г."));
        QCOMPARE(heard->childCount(), 1);
        QCOMPARE(heard->child(0)->text(QAccessible::Name), QStringLiteral("Динамик"));
        // An hour on, the description follows.
        for (int minute = 0; minute < 60; ++minute)
            w.window.clockTick();
        QCOMPARE(heard->text(QAccessible::Description), QStringLiteral("Воскресенье, 9:01, 2 января 2002 г."));
    }

    // The main window is named with the money and the date, which a reader
    // speaks each time the player comes back to it; the title stays.
    void theMainWindowIsNamedWithMoneyAndDate()
    {
        MainWindow w;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&w.window);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Востал. Деньги: $1000. Дата: 2.01.2002"));
        w.game.play.Money = 650;
        w.window.writeMoneyRow();
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Востал. Деньги: $650. Дата: 2.01.2002"));
        QCOMPARE(w.window.windowHandle()->title(), QStringLiteral("Востал"));
    }

    // F6 by keyboard: Return takes the typed name from the file dialog's list of
    // completions, a popup, and the window manager gives the keyboard back to the
    // main window before Qt has closed the list, as Qt takes no activation while
    // a popup is open. The main window is active again once the list has closed:
    // a reader hears it, with the money and the date, and its focused row; Tab
    // then moves on, heard.
    void theMainWindowIsHeardAfterALoad()
    {
        MainWindow w;
        const QString path = w.game.fakes.files.home.filePath(QStringLiteral("вечер.vostal"));
        QVERIFY(w.window.saveCommands().save(path));
        w.game.fakes.files.openAnswers.push_back(path);
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        QWindow* mainWindow = w.window.windowHandle();
        w.game.fakes.files.whileOpen = [&w, mainWindow] {
            QDialog dialog(&w.window);
            dialog.setObjectName(QStringLiteral("fileDialog"));
            dialog.setModal(true);
            showActive(&dialog);
            QVERIFY(QTest::qWaitFor([&dialog] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
            QMenu completions(&dialog);
            completions.addAction(QStringLiteral("вечер.vostal"));
            completions.popup(dialog.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(&completions));
            dialog.close();
            QVERIFY(completions.isVisible());
            mainWindow->requestActivate();
            QVERIFY(QTest::qWaitFor([mainWindow] { return QGuiApplication::focusWindow() == mainWindow; }));
            completions.close();
        };
        ReaderEvents::clear();
        test::press(&w.window, Qt::Key_F6);
        settle();
        QCOMPARE(w.game.fakes.files.askedIn.size(), 1);
        QCOMPARE(QApplication::activeWindow(), &w.window);
        QCOMPARE(ReaderEvents::activated().value(0), QStringLiteral("Востал. Деньги: $1000. Дата: 2.01.2002"));
        QCOMPARE(ReaderEvents::lastSpoken(), QStringLiteral("Корпус: ATX, FDD"));
        test::press(&w.window, Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), w.window.List3);
        QCOMPARE(ReaderEvents::lastSpoken(), QStringLiteral("Операционная система: Windows 2000 Professional SP1"));
    }

    // The SCSI button keeps the focus through a trade with a new caption,
    // sentence and money; the reader is told of it again, focused.
    void aScsiTradeIsHeard()
    {
        Shop w(2);
        w.game.catalogue.ScsiController.Price = 125;
        w.game.play.Money = 1000;
        w.shop->Update();
        w.shop->Command8->setFocus(Qt::TabFocusReason);
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        ReaderEvents::clear();
        QVERIFY(w.shop->Command8->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.shop->Command8);
        test::press(w.shop.get(), Qt::Key_Return);
        settle();
        QVERIFY(w.game.play.ScsiOwned);
        QCOMPARE(QApplication::focusWidget(), w.shop->Command8);
        QCOMPARE(ReaderEvents::told().last().name, QStringLiteral("Продать Mylex AcceleRAID за $112"));
        QCOMPARE(ReaderEvents::told().last().description,
                 QStringLiteral("У вас есть контроллер Mylex AcceleRAID: \nконтроллер. Деньги: $875"));
        QCOMPARE(ReaderEvents::told().last().role, QAccessible::Button);
        // Sold back: heard again, as a new object, since a reader says nothing
        // on a focus event for the object it is on.
        const QObject* first = ReaderEvents::told().last().object;
        test::press(w.shop.get(), Qt::Key_Return);
        settle();
        QVERIFY(!w.game.play.ScsiOwned);
        QCOMPARE(ReaderEvents::told().last().name, QStringLiteral("Купить Mylex AcceleRAID за $125"));
        QCOMPARE(ReaderEvents::told().last().description, QStringLiteral("У вас нет контроллера SCSI. Деньги: $987"));
        QVERIFY(ReaderEvents::told().last().object != first);
        // Each copy stands in a nameless holder under the button's panel. A
        // reader takes two such holders at one place for one and the same, and
        // then speaks the window, whose description drowns the sentence: the
        // holders of two copies in a row stand at different places.
        const auto holderOf = [](const QObject* copy) {
            return QAccessible::queryAccessibleInterface(const_cast<QObject*>(copy))->parent();
        };
        QAccessibleInterface* before = holderOf(first);
        QAccessibleInterface* after = holderOf(ReaderEvents::told().last().object);
        QCOMPARE(after->parent()->object(), w.shop->Command8->parentWidget());
        QCOMPARE(after->text(QAccessible::Name), before->text(QAccessible::Name));
        QVERIFY(after->rect() != before->rect());
    }

    // F10 then Right opens "Время" on its first entry; Qt then gives the focus
    // back to the window's list, and the entry is told again after it, with
    // the menu's name. The Menu key and Shift+F10 open the menu on its first
    // entry, told so too.
    void menusOpenedByKeyTellTheirEntry_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("F10, Right") << QList<int>{Qt::Key_F10, Qt::Key_Right};
        QTest::newRow("Menu") << QList<int>{Qt::Key_Menu};
        QTest::newRow("Shift+F10") << QList<int>{(Qt::SHIFT | Qt::Key_F10).toCombined()};
    }

    void menusOpenedByKeyTellTheirEntry()
    {
        QFETCH(QList<int>, keys);
        MainWindow w;
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        for (const int press : keys) {
            test::press(&w.window, Qt::Key(press & ~Qt::KeyboardModifierMask),
                Qt::KeyboardModifiers(press & Qt::KeyboardModifierMask));
            settle();
        }
        QVERIFY(w.window.mnVel->isVisible());
        QCOMPARE(w.window.mnVel->activeAction(), w.window.mnt[0]);
        QCOMPARE(ReaderEvents::told().last().name, QStringLiteral("Время: 1 час за 1 мин."));
        QCOMPARE(ReaderEvents::told().last().role, QAccessible::MenuItem);
        // Down then reads the second entry, as Qt tells it.
        test::press(&w.window, Qt::Key_Down);
        settle();
        QCOMPARE(ReaderEvents::told().last().name, QStringLiteral("1 час за 10 с."));
        QCOMPARE(ReaderEvents::told().last().object, w.window.mnVel);
        w.window.mnVel->close();
    }

    // The bar's entries are menus to a reader, each with its menu as its
    // child; F10 tells "Игра" as the focused one.
    void barEntriesAreMenus()
    {
        MainWindow w;
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        test::press(&w.window, Qt::Key_F10);
        settle();
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.window.menuBar());
        QCOMPARE(bar->childCount(), 2);
        const QStringList names{"Игра", "Время"};
        const QList<QMenu*> menus{w.window.mnGame, w.window.mnVel};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* entry = bar->child(i);
            QCOMPARE(entry->text(QAccessible::Name), names[i]);
            QCOMPARE(entry->role(), QAccessible::PopupMenu);
            QCOMPARE(entry->child(0)->object(), menus[i]);
            QCOMPARE(bar->indexOfChild(entry), i);
        }
        QVERIFY(bar->child(0)->state().focused);
        bool gameTold = false;
        for (const test::ToldFocus& focus : ReaderEvents::told())
            gameTold = gameTold || (focus.name == "Игра" && focus.role == QAccessible::PopupMenu);
        QVERIFY(gameTold);
        w.window.mnGame->close();
    }

    // "Авто" keeps the focus and is read again naming the numbers it marked; a
    // seventh number stays unmarked and is read again saying why.
    void theTicketTellsItsNumbers()
    {
        test::FakeServices fakes;
        frmLoto ticket(fakes.services, nullptr);
        showActive(&ticket);
        ReaderEvents told;
        SKIP_WITHOUT_A_READER();
        fakes.random.numbers = {0.5f, 0.51f, 0.0f, 0.01f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f};
        ticket.Label2->setFocus(Qt::TabFocusReason);
        ReaderEvents::clear();
        test::press(&ticket, Qt::Key_Space);
        QCOMPARE(ReaderEvents::lastSpoken(), QStringLiteral("Авто (Отмечены: 1, 4, 8, 12, 16, 20)"));
        QCOMPARE(ticket.Label3->accessibleDescription(), QStringLiteral("Отмечено 6 из 6: 1, 4, 8, 12, 16, 20"));

        ticket.lblLoto[2]->setFocus(Qt::TabFocusReason);
        test::press(&ticket, Qt::Key_Space);
        QVERIFY(!ticket.isSelected(2));
        QCOMPARE(ReaderEvents::lastSpoken(), QStringLiteral("2 (Уже отмечено 6 из 6)"));
        QCOMPARE(ReaderEvents::told().last().role, QAccessible::CheckBox);
        // Once one is released, the number marks and says nothing of a refusal.
        ticket.lblLoto_Click(20);
        test::press(&ticket, Qt::Key_Space);
        QVERIFY(ticket.isSelected(2));
        QCOMPARE(ticket.lblLoto[2]->accessibleDescription(), QString());
        ticket.accept();
    }

    // Buttons that are there to be seen and do nothing say so to a reader,
    // and stay enabled, doing nothing.
    void buttonsThatDoNothingSaySo()
    {
        Shop w(13);
        const QString nothing = QStringLiteral("Нажатие ничего не делает");
        for (const char* name : {"Command1", "Command3", "Command4", "Command5", "Command7", "Command8"}) {
            auto* button = w.window.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(button->isEnabled(), name);
            QVERIFY2(button->accessibleDescription() == nothing, name);
        }
        for (QPushButton* button : w.shop->Upgrade[13]->findChildren<QPushButton*>()) {
            if (button->isVisibleTo(w.shop->Upgrade[13]) && button->isEnabled())
                QVERIFY2(button->accessibleDescription() == nothing + ". Деньги: $1000", qPrintable(button->text()));
        }
        w.game.play.CaseLevel = 4;
        w.shop->Update();
        QCOMPARE(w.shop->Command1[4]->text(), QStringLiteral("У вас уже есть корпус Full Tower"));
        QCOMPARE(w.shop->Command1[4]->accessibleDescription(), nothing + ". Деньги: $1000");
        // The buttons that work say only the money.
        QCOMPARE(w.shop->Command2[0]->accessibleDescription(), QStringLiteral("Деньги: $1000"));
        QCOMPARE(w.window.Command2->accessibleDescription(), QString());
    }
};

QTEST_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
