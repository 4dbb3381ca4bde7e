// The lottery ticket by keyboard and screen reader: the numbers one Tab stop,
// the arrows within them, Space and Return, six marked and registered with no
// mouse, the focus mark shown once the keyboard is used, and what a reader is
// told of the numbers and the buttons.

// Mouse events travel through the window system, as a user's would (see
// test_frmLoto.cpp); defined before any header, which may bring Qt Test in.
#define QTEST_QPA_MOUSE_HANDLING

#include "support/accessible.h"
#include "support/keys.h"
#include "support/ticket.h"
#include "ui/platform/application.h"
#include "ui/look/look.h"

#include <QAccessible>
#include <QImage>
#include <QWindow>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;
using namespace vostal::test;

namespace {

// Whether a control of the ticket shows the focus mark, a dotted line round
// it: on its left edge, where the right-aligned digits never reach, a pixel
// other than a number's back colour.
bool marked(frmLoto& ticket, QWidget* control)
{
    const QImage shown = ticket.grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    const QPoint corner = control->mapTo(&ticket, QPoint(0, 0)) * scale;
    for (int y = 0; y < control->height() * scale; ++y) {
        if (shown.pixelColor(corner + QPoint(0, y)) != QColor(0xFF, 0xE0, 0xC0))
            return true;
    }
    return false;
}

} // namespace

class TestFrmLotoKeysAndReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // The numbers are one Tab stop, the first; the three buttons follow.
    void tabWalksNumbersThenTheButtons()
    {
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        QCOMPARE(focused(), QStringLiteral("1"));

        QStringList forward;
        for (int i = 0; i < 4; ++i) {
            press(ticket, Qt::Key_Tab);
            forward << focused();
        }
        QCOMPARE(forward, (QStringList{"?", "Авто", "Зарегистрировать", "1"}));

        // The stop stays on the number last in focus, whichever way it is entered.
        press(ticket, Qt::Key_Down);
        press(ticket, Qt::Key_Right);
        QCOMPARE(focused(), QStringLiteral("10"));
        QStringList backward;
        for (int i = 0; i < 4; ++i) {
            press(ticket, Qt::Key_Backtab, Qt::ShiftModifier);
            backward << focused();
        }
        QCOMPARE(backward, (QStringList{"Зарегистрировать", "Авто", "?", "10"}));
    }

    void arrowsMoveWithinTheNumbers_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("lands");
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << "2";
        QTest::newRow("down the column into the next")
            << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down} << "8";
        QTest::newRow("from the column's foot to the next column's head")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                          Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
            << "9";
        QTest::newRow("up from the first stays") << QList<int>{Qt::Key_Up} << "1";
        QTest::newRow("left from the first column stays") << QList<int>{Qt::Key_Left} << "1";
        QTest::newRow("right, same row") << QList<int>{Qt::Key_Right, Qt::Key_Right} << "17";
        QTest::newRow("right off the last column stays")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "33";
        QTest::newRow("right where the last column has no number stays")
            << QList<int>{Qt::Key_Up,  Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_End, Qt::Key_Left,  Qt::Key_Down,  Qt::Key_Right}
            << "32";
        QTest::newRow("end") << QList<int>{Qt::Key_End} << "39";
        QTest::newRow("down from the last stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << "39";
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << "1";
    }

    void arrowsMoveWithinTheNumbers()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, lands);
        ShownTicket shown;
        for (const int key : keys)
            press(shown.ticket, Qt::Key(key));
        QCOMPARE(focused(), lands);
        QCOMPARE(shown.ticket.focusedNumber(), lands.toInt());
        // Moving marks nothing.
        QCOMPARE(selectedNumbers(shown.ticket), QList<int>{});
    }

    // Space marks by the same rule as a click; Return marks nothing.
    void spaceMarksTheNumberInFocus_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("space marks") << QList<int>{} << int(Qt::Key_Space) << QList<int>{1};
        QTest::newRow("space releases") << QList<int>{1, 20} << int(Qt::Key_Space) << QList<int>{20};
        QTest::newRow("space refuses a seventh")
            << QList<int>{2, 3, 4, 5, 6, 7} << int(Qt::Key_Space) << QList<int>{2, 3, 4, 5, 6, 7};
        QTest::newRow("space releases one of six")
            << QList<int>{1, 3, 4, 5, 6, 7} << int(Qt::Key_Space) << QList<int>{3, 4, 5, 6, 7};
        QTest::newRow("return leaves it") << QList<int>{} << int(Qt::Key_Return) << QList<int>{};
        QTest::newRow("enter leaves it") << QList<int>{} << int(Qt::Key_Enter) << QList<int>{};
    }

    void spaceMarksTheNumberInFocus()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, key);
        QFETCH(QList<int>, after);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, before);
        // A click takes the focus to its number; the keyboard goes back to 1.
        press(ticket, Qt::Key_Home);
        QCOMPARE(focused(), QStringLiteral("1"));

        press(ticket, Qt::Key(key));

        QCOMPARE(selectedNumbers(ticket), after);
        QCOMPARE(accessible(number(ticket, 1))->state().checked, after.contains(1));
        QCOMPARE(foreColor(ticket.Label3), after.size() == 6 ? windowTextColor() : greyTextColor());
        QVERIFY(ticket.isVisible());
    }

    void keyboardAloneMarksSixAndRegisters_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }

    // Walk the numbers, mark six, and press the buttons with the key given.
    void keyboardAloneMarksSixAndRegisters()
    {
        QFETCH(int, key);
        const auto pressWith = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;

        for (int i = 0; i < 5; ++i) {
            press(ticket, Qt::Key_Space);
            press(ticket, Qt::Key_Right);
        }
        QCOMPARE(selectedNumbers(ticket), (QList<int>{1, 9, 17, 25, 33}));
        for (int i = 0; i < 3; ++i)
            press(ticket, Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Зарегистрировать"));
        press(ticket, Qt::Key(key), pressWith);
        QVERIFY2(ticket.isVisible(), "five numbers never register");

        press(ticket, Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("33"));
        press(ticket, Qt::Key_Down);
        press(ticket, Qt::Key_Space);
        QCOMPARE(selectedNumbers(ticket), (QList<int>{1, 9, 17, 25, 33, 34}));
        press(ticket, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), QStringLiteral("Зарегистрировать"));
        press(ticket, Qt::Key(key), pressWith);

        QVERIFY(!ticket.isVisible());
        QCOMPARE(ticket.result(), int(QDialog::Accepted));
    }

    void keyboardPressesHelpAndQuickPick_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
    }

    void keyboardPressesHelpAndQuickPick()
    {
        QFETCH(int, key);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        shown.fakes.random.numbers = {0.5f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f};

        press(ticket, Qt::Key_Tab);
        press(ticket, Qt::Key(key));
        press(ticket, Qt::Key(key));
        press(ticket, Qt::Key_Tab);
        press(ticket, Qt::Key(key));

        QCOMPARE(shown.fakes.messages.shown.size(), std::size_t(2));
        QCOMPARE(shown.fakes.messages.shown[0].title, QStringLiteral("Подсказка"));
        QCOMPARE(shown.fakes.messages.shown[1].title, QStringLiteral("Выиграши"));
        QCOMPARE(selectedNumbers(ticket), (QList<int>{1, 4, 8, 12, 16, 20}));
        QVERIFY(ticket.isVisible());
    }

    // A held Return presses "Авто" once: the picks must not churn by themselves.
    void heldReturnPressesOnce()
    {
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        shown.fakes.random.numbers = {0.5f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
        press(ticket, Qt::Key_Tab);
        press(ticket, Qt::Key_Tab);
        // As X11 repeats a held key: a release and a press, both marked as repeats.
        QTest::keyPress(ticket.windowHandle(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            for (const bool down : {false, true})
                QTest::simulateEvent(ticket.windowHandle(), down, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                                     true);
        }
        QTest::keyRelease(ticket.windowHandle(), Qt::Key_Return);
        QCOMPARE(shown.fakes.random.reseeds, 1);
    }

    // What a screen reader is told: 39 check boxes named by their numbers,
    // checked as marked, and three buttons; "Зарегистрировать" says how many
    // are marked, which a sighted player reads from its colour.
    void screenReaderHearsChecksAndButtons()
    {
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        for (int n = 1; n <= 39; ++n) {
            QAccessibleInterface* box = accessible(number(ticket, n));
            QVERIFY(box);
            QCOMPARE(box->role(), QAccessible::CheckBox);
            QCOMPARE(box->text(QAccessible::Name), QString::number(n));
            QVERIFY(box->state().checkable);
            QVERIFY(!box->state().checked);
        }
        const QList<std::pair<QWidget*, QString>> buttons{
            {ticket.Label1, QStringLiteral("?")},
            {ticket.Label2, QStringLiteral("Авто")},
            {ticket.Label3, QStringLiteral("Зарегистрировать")},
        };
        for (const auto& [widget, name] : buttons) {
            QAccessibleInterface* button = accessible(widget);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), name);
            QVERIFY(button->state().focusable);
            QVERIFY(!button->state().checkable);
        }
        QCOMPARE(accessible(ticket.Label3)->text(QAccessible::Description), QStringLiteral("Отмечено 0 из 6"));
        // The window tells the reader where the focus starts.
        QCOMPARE(accessible(&ticket)->focusChild()->text(QAccessible::Name), QStringLiteral("1"));

        clickNumbers(ticket, {7, 30});
        QVERIFY(accessible(number(ticket, 7))->state().checked);
        QVERIFY(accessible(number(ticket, 30))->state().checked);
        QVERIFY(!accessible(number(ticket, 8))->state().checked);
        QCOMPARE(accessible(ticket.Label3)->text(QAccessible::Description), QStringLiteral("Отмечено 2 из 6: 7, 30"));

        shown.fakes.random.numbers = {0.5f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
        QTest::mouseClick(ticket.Label2, Qt::LeftButton);
        QVERIFY(!accessible(number(ticket, 7))->state().checked);
        QVERIFY(accessible(number(ticket, 20))->state().checked);
        QCOMPARE(accessible(ticket.Label3)->text(QAccessible::Description), QStringLiteral("Отмечено 6 из 6: 1, 4, 8, 12, 16, 20"));
    }

    // A reader's own "toggle" keeps the six-number rule, as a click does.
    void readerToggleKeepsTheRule()
    {
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, {2, 3, 4, 5, 6, 7});
        for (const int n : {8, 3}) {
            QAccessibleActionInterface* action = accessible(number(ticket, n))->actionInterface();
            QVERIFY(action);
            QVERIFY(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            action->doAction(QAccessibleActionInterface::toggleAction());
        }
        QCOMPARE(selectedNumbers(ticket), (QList<int>{2, 4, 5, 6, 7}));
        QVERIFY(!accessible(number(ticket, 8))->state().checked);
    }

    // A mouse player sees the ticket as laid out, with no focus mark; the mark
    // shows once a key is used, and follows the focus.
    void focusMarkOnlyOnceTheKeyboardIsUsed()
    {
        ShownTicket shown(OpenedBy::Mouse);
        frmLoto& ticket = shown.ticket;
        QCOMPARE(focused(), QStringLiteral("1"));
        QVERIFY(!marked(ticket, number(ticket, 1)));
        clickNumbers(ticket, {5});
        QCOMPARE(focused(), QStringLiteral("5"));
        QVERIFY(!marked(ticket, number(ticket, 5)));

        press(ticket, Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("6"));
        QVERIFY(marked(ticket, number(ticket, 6)));
        QVERIFY(!marked(ticket, number(ticket, 5)));
        press(ticket, Qt::Key_Tab);
        QVERIFY(!marked(ticket, number(ticket, 6)));
        QVERIFY(ticket.Label1->showsFocus());
    }

    // Opened by a key ("Да" pressed with Return), the ticket shows at once where
    // the keyboard is: the mark on "1", before any key is used in it.
    void openedByAKeyTheMarkShowsAtOnce()
    {
        ShownTicket shown(OpenedBy::Key);
        frmLoto& ticket = shown.ticket;
        QCOMPARE(focused(), QStringLiteral("1"));
        QVERIFY(number(ticket, 1)->showsFocus());
        QVERIFY(marked(ticket, number(ticket, 1)));
        QVERIFY(!marked(ticket, number(ticket, 2)));
    }
};

QTEST_MAIN(TestFrmLotoKeysAndReader)
#include "test_frmLoto_keys_and_reader.moc"
