// The main window by keyboard and screen reader: the menus through the keys of
// the desktop, sent as X11 sends them (Alt goes down with the Alt modifier set
// and comes up with none), and the paired lists as a reader hears them.

#include "support/accessible.h"
#include "support/clicks.h"
#include "support/main_window.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;

namespace {

using test::accessible;

// Active, so that the keys reach it.
struct MainWindowFixture : test::ShownMainWindow {
    MainWindowFixture()
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    ~MainWindowFixture()
    {
        // A menu left open would take the next test's keys.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QWindow* handle() const { return window.windowHandle(); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QTest::sendKeyEvent(QTest::Press, handle(), key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, handle(), key, text, modifiers);
    }

    // Alt alone, as X11 reports it.
    void altAlone()
    {
        QTest::sendKeyEvent(QTest::Press, handle(), Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, handle(), Qt::Key_Alt, QString(), Qt::NoModifier);
    }

    // Alt held while a letter is typed.
    void altLetter(Qt::Key letter, const QString& text)
    {
        QTest::sendKeyEvent(QTest::Press, handle(), Qt::Key_Alt, QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Press, handle(), letter, text, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, handle(), letter, text, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, handle(), Qt::Key_Alt, QString(), Qt::NoModifier);
    }

    void clickBareSurface()
    {
        test::clickAt(surface(), QPoint(4, surface()->height() - 4));
    }

    bool barShown() const { return window.menuBar()->isVisible(); }
};

QWidget* openMenu()
{
    return QApplication::activePopupWidget();
}

// What a screen reader reads for a menu's entry: its accessible name.
QString heardEntry(QMenu* menu, QAction* action)
{
    QAccessibleInterface* list = accessible(menu);
    for (int i = 0; list && i < list->childCount(); ++i) {
        if (list->child(i)->object() == action)
            return list->child(i)->text(QAccessible::Name);
    }
    return QStringLiteral("(not in the menu)");
}

QString heardTitle(QMenuBar* bar, QMenu* menu)
{
    QAccessibleInterface* list = accessible(bar);
    for (int i = 0; list && i < list->childCount(); ++i) {
        if (list->child(i)->object() == menu->menuAction())
            return list->child(i)->text(QAccessible::Name);
    }
    return QStringLiteral("(not in the bar)");
}

// The row a list's keyboard focus is on, as a reader hears it.
QString heardFocusedRow(QListWidget* list)
{
    QAccessibleInterface* row = accessible(list)->focusChild();
    return row ? row->text(QAccessible::Name) : QStringLiteral("(no row)");
}

} // namespace

class TestMainWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // The captions read as before, with one marked letter each, different
    // within a menu.
    void menuCaptionsAndTheirAltLetters_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("letter");
        QTest::newRow("Игра") << "mnGame"
                              << "Игра"
                              << "И";
        QTest::newRow("Время") << "mnVel"
                               << "Время"
                               << "В";
        QTest::newRow("Новая") << "mnNew"
                               << "Новая"
                               << "Н";
        QTest::newRow("Сохранить") << "mnSave"
                                   << "Сохранить"
                                   << "С";
        QTest::newRow("Сохранить как...") << "mnSaveAs"
                                          << "Сохранить как..."
                                          << "К";
        QTest::newRow("Загрузить") << "mnLoad"
                                   << "Загрузить"
                                   << "З";
        QTest::newRow("Выход") << "mnExit"
                               << "Выход"
                               << "В";
        QTest::newRow("1 час за 1 мин.") << "mnt(0)"
                                         << "1 час за 1 мин."
                                         << "М";
        QTest::newRow("1 час за 10 с.") << "mnt(1)"
                                        << "1 час за 10 с."
                                        << "0";
        QTest::newRow("1 час за 3 с.") << "mnt(2)"
                                       << "1 час за 3 с."
                                       << "3";
        QTest::newRow("1 час за 1 с.") << "mnt(3)"
                                       << "1 час за 1 с."
                                       << "С";
        QTest::newRow("3 часа за 1 с.") << "mnt(4)"
                                        << "3 часа за 1 с."
                                        << "Ч";
        QTest::newRow("Посмотреть на часы") << "mnClock"
                                            << "Посмотреть на часы"
                                            << "П";
    }

    void menuCaptionsAndTheirAltLetters()
    {
        QFETCH(QString, entry);
        QFETCH(QString, heard);
        QFETCH(QString, letter);
        MainWindowFixture f;
        f.clickBareSurface();
        QAction* action = f.window.findChild<QAction*>(entry);
        QMenu* menu = f.window.findChild<QMenu*>(entry);
        if (menu) {
            action = menu->menuAction();
            QCOMPARE(heardTitle(f.window.menuBar(), menu), heard);
        } else {
            QVERIFY(action);
            QMenu* holder = qobject_cast<QMenu*>(action->associatedObjects().constFirst());
            QVERIFY(holder);
            QCOMPARE(heardEntry(holder, action), heard);
        }
        QCOMPARE(QKeySequence::mnemonic(action->text()), QKeySequence(QStringLiteral("Alt+") + letter));
        // The caption shown is the one heard, its letter underlined.
        QString shown = action->text();
        QCOMPARE(shown.remove(QLatin1Char('&')), heard);
    }

    void noTwoEntriesOfAMenuShareALetter()
    {
        MainWindowFixture f;
        const QList<QList<QAction*>> menus = {f.window.menuBar()->actions(), f.window.mnGame->actions(),
                                              f.window.mnVel->actions()};
        for (const QList<QAction*>& actions : menus) {
            QSet<QString> letters;
            for (QAction* action : actions) {
                if (action->isSeparator())
                    continue;
                const QString letter = QKeySequence::mnemonic(action->text()).toString();
                QVERIFY2(!letter.isEmpty(), qPrintable(action->text()));
                QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
                letters << letter;
            }
        }
    }

    // With the bar hidden, as at start: the key shows it with its menu open, as
    // a click on the surface and then on the title would; the window grows by
    // the bar, the client area keeps its height. Escape twice leaves the bar
    // hidden again and the window as it was.
    void keysShowTheHiddenBarWithAMenuOpen_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("menu");
        QTest::newRow("F10") << "F10"
                             << "mnGame";
        QTest::newRow("Alt alone") << "Alt"
                                   << "mnGame";
        QTest::newRow("Alt+И") << "Alt+И"
                               << "mnGame";
        QTest::newRow("Alt+В") << "Alt+В"
                               << "mnVel";
    }

    void keysShowTheHiddenBarWithAMenuOpen()
    {
        QFETCH(QString, keys);
        QFETCH(QString, menu);
        MainWindowFixture f;
        const int windowHeight = f.window.height();
        const int clientHeight = f.surface()->height();
        QVERIFY(!f.barShown());

        if (keys == "F10")
            f.press(Qt::Key_F10);
        else if (keys == "Alt")
            f.altAlone();
        else if (keys == "Alt+И")
            f.altLetter(Qt::Key(0x418), QStringLiteral("и"));
        else
            f.altLetter(Qt::Key(0x412), QStringLiteral("в"));

        QVERIFY(f.barShown());
        QVERIFY(f.window.mnGame->menuAction()->isVisible());
        QVERIFY(f.window.mnVel->menuAction()->isVisible());
        QCOMPARE(openMenu(), f.window.findChild<QMenu*>(menu));
        QCOMPARE(f.window.height(), windowHeight + f.window.menuBar()->sizeHint().height());
        QCOMPARE(f.surface()->height(), clientHeight);

        // The first Escape closes the menu and leaves its title lit in the bar...
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(openMenu() == nullptr);
        QVERIFY(f.barShown());
        // ...the second leaves the bar, which hides as it was found.
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(!f.barShown());
        QVERIFY(!f.window.mnGame->menuAction()->isVisible());
        QCOMPARE(f.window.height(), windowHeight);
        QCOMPARE(f.surface()->height(), clientHeight);
        // And the keys work again.
        f.press(Qt::Key_F10);
        QCOMPARE(openMenu(), f.window.mnGame);
    }

    // A speed chosen by keys alone: F10, Right to "Время", the entry's letter.
    void aSpeedChosenByKeysAndTheBarHidesAgain()
    {
        MainWindowFixture f;
        const int windowHeight = f.window.height();
        f.press(Qt::Key_F10);
        f.press(Qt::Key_Right);
        QCOMPARE(openMenu(), f.window.mnVel);
        f.press(Qt::Key(0x41C), {}, QStringLiteral("м"));
        QCOMPARE(int(f.game.play.TimeSpeed), 0);
        QVERIFY(f.window.mnt[0]->isChecked());
        QVERIFY(!f.window.mnt[2]->isChecked());
        QCOMPARE(f.window.Timer1->interval(), 1000);
        QTRY_VERIFY(!f.barShown());
        QVERIFY(openMenu() == nullptr);
        QCOMPARE(f.window.height(), windowHeight);
    }

    void theClockWindowByKeys()
    {
        MainWindowFixture f;
        f.altLetter(Qt::Key(0x412), QStringLiteral("в"));
        QCOMPARE(openMenu(), f.window.mnVel);
        f.press(Qt::Key(0x41F), {}, QStringLiteral("п"));
        QVERIFY(f.window.loadedClockWindow() && f.window.loadedClockWindow()->isVisible());
        QTRY_VERIFY(!f.barShown());
    }

    // A bar the player showed stays shown after the keys.
    void aShownBarStaysShown_data()
    {
        QTest::addColumn<bool>("byAlt");
        QTest::newRow("F10") << false;
        QTest::newRow("Alt alone") << true;
    }

    void aShownBarStaysShown()
    {
        QFETCH(bool, byAlt);
        MainWindowFixture f;
        f.clickBareSurface();
        QVERIFY(f.barShown());
        const int windowHeight = f.window.height();
        if (byAlt) {
            // With the bar shown, the bar answers Alt itself: its first title lit.
            f.altAlone();
            QVERIFY(openMenu() == nullptr);
            QCOMPARE(f.window.menuBar()->activeAction(), f.window.mnGame->menuAction());
            f.press(Qt::Key_Down);
            QCOMPARE(openMenu(), f.window.mnGame);
        } else {
            f.press(Qt::Key_F10);
            QCOMPARE(openMenu(), f.window.mnGame);
        }
        f.press(Qt::Key_Escape);
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(openMenu() == nullptr && f.window.menuBar()->activeAction() == nullptr);
        QCoreApplication::processEvents();
        QVERIFY(f.barShown());
        QCOMPARE(f.window.height(), windowHeight);
    }

    // Alt held as part of a chord, or a press between Alt's press and release,
    // opens nothing.
    void altWithSomethingElseOpensNothing_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Alt+Tab") << false;
        QTest::newRow("Alt and a click") << true;
    }

    void altWithSomethingElseOpensNothing()
    {
        QFETCH(bool, mouse);
        MainWindowFixture f;
        QTest::sendKeyEvent(QTest::Press, f.handle(), Qt::Key_Alt, QString(), Qt::AltModifier);
        if (mouse) {
            QTest::mousePress(f.handle(), Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
            QTest::mouseRelease(f.handle(), Qt::LeftButton, Qt::AltModifier, QPoint(4, 4));
        } else {
            QTest::sendKeyEvent(QTest::Press, f.handle(), Qt::Key_Tab, QString(), Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, f.handle(), Qt::Key_Tab, QString(), Qt::AltModifier);
        }
        QTest::sendKeyEvent(QTest::Release, f.handle(), Qt::Key_Alt, QString(), Qt::NoModifier);
        QVERIFY(openMenu() == nullptr);
        // The click on the surface showed the bar, as a click does; no menu opened.
        QCOMPARE(f.barShown(), mouse);
    }

    // The window's one context menu, the time menu, by the keyboard's context keys.
    void contextKeysPopUpTheTimeMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void contextKeysPopUpTheTimeMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindowFixture f;
        f.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(openMenu(), f.window.mnVel);
        // The menu that pops up with no title above it is named all the same.
        QCOMPARE(accessible(f.window.mnVel)->text(QAccessible::Name), QStringLiteral("Время"));
        QVERIFY(!f.barShown());
        f.press(Qt::Key(0x421), {}, QStringLiteral("с")); // "1 час за 1 с."
        QCOMPARE(int(f.game.play.TimeSpeed), 3);
        QVERIFY(openMenu() == nullptr);
        QVERIFY(!f.barShown());
    }

    // Each list is named after its frame.
    void listsNamedAfterTheirFrames_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::newRow("List1(0)") << "List1(0)"
                                  << "Конфигурация ПК";
        QTest::newRow("List1(1)") << "List1(1)"
                                  << "Конфигурация ПК";
        QTest::newRow("List2") << "List2"
                               << "Программное обеспечение";
        QTest::newRow("List3") << "List3"
                               << "Программное обеспечение";
        QTest::newRow("List4") << "List4"
                               << "Состояние";
        QTest::newRow("List5") << "List5"
                               << "Состояние";
    }

    void listsNamedAfterTheirFrames()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        MainWindowFixture f;
        auto* widget = f.window.findChild<QListWidget*>(list);
        QVERIFY(widget);
        QAccessibleInterface* shown = accessible(widget);
        QCOMPARE(shown->role(), QAccessible::List);
        QCOMPARE(shown->text(QAccessible::Name), name);
    }

    // The keyboard starts in the configuration list, and no row of any list is
    // selected at start, nor when the keyboard enters a list.
    void nothingSelectedUntilThePlayerSelects()
    {
        MainWindowFixture f;
        QCOMPARE(QApplication::focusWidget(), f.window.List1[0]);
        const auto selectedRows = [&] {
            int rows = 0;
            for (QListWidget* list : f.window.findChildren<QListWidget*>())
                rows += int(list->selectedItems().size());
            return rows;
        };
        QCOMPARE(selectedRows(), 0);
        for (int i = 0; i < 11; ++i) {
            f.press(Qt::Key_Tab);
            QCOMPARE(selectedRows(), 0);
        }
        // The keyboard stands on the first row, heard as such; Down selects the
        // next one in both lists of the pair.
        QCOMPARE(QApplication::focusWidget(), f.window.List1[0]);
        QCOMPARE(heardFocusedRow(f.window.List1[0]), QStringLiteral("Корпус: ATX, FDD"));
        f.press(Qt::Key_Down);
        QCOMPARE(f.window.List1[0]->row(f.window.List1[0]->selectedItems().constFirst()), 1);
        QCOMPARE(f.window.List1[1]->row(f.window.List1[1]->selectedItems().constFirst()), 1);
    }

    // Tab stops once in each frame, in the order the window reads; the labels
    // lists are heard through their values lists.
    void tabRunsAsTheWindowReads()
    {
        MainWindowFixture f;
        QStringList stops;
        for (int i = 0; i < 12; ++i) {
            stops << QApplication::focusWidget()->objectName();
            f.press(Qt::Key_Tab);
        }
        QCOMPARE(stops, QStringList({"List1(0)", "List3", "Command1", "Command2", "Command3", "Command4", "Command5",
                                     "Command7", "Command6", "Command8", "List5", "List1(0)"}));
    }

    // Arrowing a list, a reader hears label and value together, whichever list of
    // the pair has the keyboard (a label list gets it by a click).
    void rowsHeardWithLabelAndValue_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("heard");
        QTest::newRow("money, in the values") << "List5" << 1 << "Деньги: $1000";
        QTest::newRow("money, in the labels") << "List4" << 1 << "Деньги: $1000";
        QTest::newRow("date") << "List5" << 3 << "Дата: 2.01.2002";
        QTest::newRow("first row") << "List1(0)" << 0 << "Корпус: ATX, FDD";
        QTest::newRow("last row") << "List1(1)" << 13 << "Лазерные: CD-ROM 24x";
        QTest::newRow("a language under its label") << "List3" << 4 << "Языки программирования: Borland Pascal 7.0";
        QTest::newRow("free space") << "List2" << 9 << "Свободно на дисках: 1000 Mb";
    }

    void rowsHeardWithLabelAndValue()
    {
        QFETCH(QString, list);
        QFETCH(int, downs);
        QFETCH(QString, heard);
        MainWindowFixture f;
        auto* widget = f.window.findChild<QListWidget*>(list);
        QVERIFY(widget);
        // Into the list as the player would: a click on its first row, then the arrows.
        test::clickRow(widget, 0);
        QCOMPARE(QApplication::focusWidget(), widget);
        for (int i = 0; i < downs; ++i)
            f.press(Qt::Key_Down);
        QCOMPARE(widget->selectedItems().size(), 1);
        QCOMPARE(widget->row(widget->selectedItems().constFirst()), downs);
        QCOMPARE(heardFocusedRow(widget), heard);
    }

    // The money row is heard as it now reads after the money changes.
    void theMoneyRowIsHeardAsItReadsNow()
    {
        MainWindowFixture f;
        f.window.List5->setFocus(Qt::TabFocusReason);
        f.press(Qt::Key_Down);
        f.game.play.Money = 77;
        f.window.writeMoneyRow();
        QCOMPARE(f.window.List5->item(1)->text(), QStringLiteral("$77"));
        QCOMPARE(heardFocusedRow(f.window.List5), QStringLiteral("Деньги: $77"));
        QCOMPARE(accessible(f.window.List4)->child(1)->text(QAccessible::Name), QStringLiteral("Деньги: $77"));
    }
};

QTEST_MAIN(TestMainWindowKeys)
#include "test_main_window_keys.moc"
