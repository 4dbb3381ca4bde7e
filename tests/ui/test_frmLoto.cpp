// The lottery ticket by mouse and as laid out: its window, the numbers' places
// and captions, the pen, clicks on the numbers and the buttons, the colours at
// rest and under the mouse, the help. Its keyboard and screen reader are in
// test_frmLoto_keys_and_reader.cpp.
//
// Mouse events travel through the window system, as a user's would: a click
// arrives with the movement onto its place, and moves reach the widget under
// the pointer instead of being set as the cursor position. Defined before any
// header, since the support headers bring Qt Test in too.
#define QTEST_QPA_MOUSE_HANDLING

#include "ui/lottery/frmLoto.h"

#include "support/keys.h"
#include "support/ticket.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/look/look.h"
#include "ui/look/twips.h"

#include <QAccessible>
#include <QFrame>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;
using namespace vostal::test;

namespace {

// Where the mouse goes, in the ticket's coordinates: a control's centre, an
// empty spot of Frame1, or the window's own surface below the frame.
QPoint placeOf(frmLoto& ticket, const QString& name)
{
    // Three pixels in from the frame's corner is bare frame: the first number starts only at 135,
    // 180 twips.
    if (name == QLatin1String("Frame1"))
        return ticket.Frame1->mapTo(&ticket, QPoint(3, 3));
    // Only the height keeps this point clear: the frame ends at 3255 twips and the buttons start
    // at 3360, so 3300 falls in the strip between them. Seen across, 1000 is within Label2, which
    // runs from 480 to 1245.
    if (name == QLatin1String("surface"))
        return {twipsToPixels(1000), twipsToPixels(3300)};
    // The search goes through all levels of children, so it finds the numbers inside Frame1, such
    // as "lblLoto(20)", as well as the buttons beside it.
    auto* control = ticket.findChild<QWidget*>(name);
    if (!control)
        qWarning("no control %s", qPrintable(name));
    return control->mapTo(&ticket, control->rect().center());
}

// The rules as the message box must show them. helpAlternatesRulesAndPrizes() compares the whole
// string, so every character counts, the single \r at the line ends included.
QString rules()
{
    return QStringLiteral("Вы должны из 39 цифр выбрать 6.\r"
                          "Каждое воскресенье разыгрывается комбинация.\r"
                          "От того, сколько цифр из Вашей комбинации\r"
                          "совпадёт с цифрами из розыграша, и зависит\r"
                          "Ваш выиграш.");
}

// The second help text, compared in full like rules(), dots of the last line included.
QString prizes()
{
    return QStringLiteral("3 цифры -- $1\r"
                          "4 цифры -- $8\r"
                          "5 цифр -- $100\r"
                          "6 цифр -- ......");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the table of
// rows for the slot of the same name. Every test that needs a ticket builds a new one, so marks,
// colours and the turn of the help texts do not pass from test to test. The pointer's position
// does, which is why some tests move it aside first.
class TestFrmLoto : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests, when QTEST_MAIN has already created the application that
    // qApp points to.
    void initTestCase() { setUpApplication(*qApp); }

    // Six numbers are marked first, so a refusal to close cannot come from an incomplete ticket.
    // Three ways out are then tried in turn: Escape, the close box and a direct reject().
    void windowHasTitleButNoWayToCloseButRegistering()
    {
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, {1, 2, 3, 4, 5, 6});

        // The title is read from the native window, not from the widget. That window exists only
        // once the ticket has been shown.
        QCOMPARE(ticket.windowHandle()->title(), QStringLiteral("Национальная лотерея 6 из 39"));
        QCOMPARE(ticket.size(), twipsSize(2910, 3615));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(ticket.minimumSize(), ticket.maximumSize());
        const Qt::WindowFlags flags = ticket.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint})
            QVERIFY(!flags.testFlag(absent));

        // Even with six marked, Escape and the close box leave the ticket open.
        QTest::keyClick(&ticket, Qt::Key_Escape);
        // A close event starts out accepted, so finding it not accepted below proves that the
        // ticket refused it.
        QCloseEvent closeBox;
        // Spontaneous means sent by the window system, as when the user clicks a close box. The
        // flag is what tells this event from the one that close() sends in
        // closesWhenTheProgramEnds().
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        // Straight to the handler: sendEvent() would clear the spontaneous flag.
        static_cast<QObject&>(ticket).event(&closeBox);
        QVERIFY(!closeBox.isAccepted());
        // Called directly, past the key handling, so that the refusal is tested in reject() itself
        // as well.
        ticket.reject();
        QVERIFY(ticket.isVisible());
        // Rejected is 0, which is also a dialog's result before anything has set it: the ticket
        // was never accepted.
        QCOMPARE(ticket.result(), int(QDialog::Rejected));
    }

    // When the program ends (a logout, the application quitting) the ticket
    // closes like every other window instead of keeping the game alive.
    void closesWhenTheProgramEnds()
    {
        ShownTicket shown;
        // close() called by the program sends a close event that is not spontaneous, and returns
        // true only if the event was accepted. The ticket must let this one through although it
        // refuses the close box.
        QVERIFY(shown.ticket.close());
        QVERIFY(!shown.ticket.isVisible());
    }

    // Places in twips within Frame1. The numbers run down columns of eight, 570 apart across and
    // 395 apart down. For 39, 38 / 8 gives four columns to the right and 38 % 8 gives six rows
    // down: 135 + 4 * 570 = 2415 and 180 + 6 * 395 = 2550. The rows take the ends of the columns,
    // where a slip in this count would show.
    void numberPlaces_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("1, first column, first row") << 1 << 135 << 180;
        QTest::newRow("8, first column, last row") << 8 << 135 << 2945;
        QTest::newRow("9, second column, first row") << 9 << 705 << 180;
        QTest::newRow("33, fifth column, first row") << 33 << 2415 << 180;
        QTest::newRow("39, fifth column, seventh row") << 39 << 2415 << 2550;
    }

    void numberPlaces()
    {
        QFETCH(int, n);
        QFETCH(int, left);
        QFETCH(int, top);
        // Declared before the ticket, so it is destroyed after it. The ticket is not shown in this
        // test: the places must be right as soon as it is constructed.
        FakeServices fakes;
        frmLoto ticket(fakes.services, nullptr);

        LabelButton* label = number(ticket, n);
        QVERIFY(label);
        // geometry() is relative to the parent, so the places below mean something only if the
        // parent is Frame1.
        QCOMPARE(label->parentWidget(), ticket.Frame1);
        QCOMPARE(label->geometry(), twipsRect(left, top, 330, 195));
        QCOMPARE(ticket.Frame1->geometry(), twipsRect(0, 0, 2895, 3255));
    }

    void everyNumberShowsItsDigitsRightAligned()
    {
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        for (int n = 1; n <= 39; ++n) {
            LabelButton* label = number(ticket, n);
            QVERIFY2(label, qPrintable(QString::number(n)));
            QCOMPARE(label->text(), QString::number(n));
            QVERIFY(label->alignment().testFlag(Qt::AlignRight));
            QVERIFY(label->isVisible());
            QVERIFY(!label->font().bold());
            QVERIFY(!label->font().strikeOut());
            // Marked numbers are bold; they must still fit.
            QFont bold = label->font();
            // Set on a copy of the font, to measure the bold width without marking the number.
            bold.setBold(true);
            // contentsRect() leaves out any frame and margins, so this is the width really left
            // for the digits. Two-digit numbers are the tight case.
            QVERIFY(QFontMetrics(bold).horizontalAdvance(label->text()) <= label->contentsRect().width());
        }
        // The count is compared as uint8_t, its own type. No click has been made, so it must be
        // zero.
        QCOMPARE(ticket.CyfrsSel(), uint8_t(0));
    }

    // The three buttons stand in one row, 225 twips high from 3360. Label3 ends at 1410 + 1485 =
    // 2895, level with the frame's right edge.
    void captionsFitTheirLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("help") << "Label1"
                              << "?" << twipsRect(0, 3360, 405, 225);
        QTest::newRow("quick pick") << "Label2"
                                    << "Авто" << twipsRect(480, 3360, 765, 225);
        QTest::newRow("register") << "Label3"
                                  << "Зарегистрировать" << twipsRect(1410, 3360, 1485, 225);
    }

    void captionsFitTheirLabels()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        FakeServices fakes;
        frmLoto ticket(fakes.services, nullptr);

        // Looking for a LabelButton by name checks the type too: a control of that name but
        // another class gives null.
        auto* label = ticket.findChild<LabelButton*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->geometry(), place);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        // Both directions are measured with the label's own font, since a caption too wide or too
        // high would be cut off at the edge.
        const QFontMetrics metrics = label->fontMetrics();
        QVERIFY(metrics.horizontalAdvance(caption) <= label->contentsRect().width());
        QVERIFY(metrics.height() <= label->contentsRect().height());
    }

    // The click lands on the pen's tip at either scale: the window system takes
    // the hot spot in the picture's pixels, so at scale 2 it is twice as far in
    // (at (1, 29) there it clicked 14 pixels above the tip). The second row runs
    // as test_frmLoto.scale2.
    void penOverTheFrameAndNumbersOnly_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QPoint>("hotSpot");
        QTest::newRow("scale 1") << 1.0 << QSize(32, 32) << QPoint(1, 29);
        QTest::newRow("scale 2") << 2.0 << QSize(64, 64) << QPoint(2, 58);
    }

    // Each run can check only the row for the scale it was started at; the other row is skipped,
    // and at a scale such as 1.5 both are.
    void penOverTheFrameAndNumbersOnly()
    {
        QFETCH(qreal, scale);
        QFETCH(QSize, pictureSize);
        QFETCH(QPoint, hotSpot);
        FakeServices fakes;
        frmLoto ticket(fakes.services, nullptr);
        if (ticket.devicePixelRatioF() != scale)
            QSKIP("another scale: QT_SCALE_FACTOR sets it");

        // Frame1 and all 39 numbers must give the pen, or the pointer would change shape on its
        // way across the ticket.
        QList<QWidget*> pen{ticket.Frame1};
        for (int n = 1; n <= 39; ++n)
            pen << number(ticket, n);
        for (QWidget* widget : pen) {
            const QCursor cursor = widget->cursor();
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            // The pixmap's size is counted in its own pixels, not in the widget's units, hence 64
            // by 64 at scale 2.
            QCOMPARE(cursor.pixmap().size(), pictureSize);
            QCOMPARE(cursor.hotSpot(), hotSpot);
            // The tip's ink is at the hot spot, and nothing of the pen lies
            // further down or further left.
            const QImage picture = cursor.pixmap().toImage();
            // The hot spot serves directly as a position in the image, because both are counted in
            // the picture's pixels.
            QVERIFY(qAlpha(picture.pixel(hotSpot)) > 0);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // One pixel of tolerance is left around the tip. At scale 1, with the hot spot
                    // at (1, 29), ink may reach down to row 30 and left to column 0; at scale 2
                    // the limits are row 59 and column 1.
                    if (qAlpha(picture.pixel(x, y)) > 0)
                        QVERIFY2(y <= hotSpot.y() + 1 && x >= hotSpot.x() - 1,
                                 qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
                }
            }
        }
        // A widget without a cursor of its own takes its parent's. A pen set on the ticket instead
        // of on the frame would therefore show up on the three buttons, and this loop would catch
        // it. The casts give the list one common type.
        for (QWidget* widget : {static_cast<QWidget*>(ticket.Label1), static_cast<QWidget*>(ticket.Label2),
                                static_cast<QWidget*>(ticket.Label3), static_cast<QWidget*>(&ticket)})
            QCOMPARE(widget->cursor().shape(), Qt::ArrowCursor);
    }

    // Selections are written in ascending order, as selectedNumbers() returns them. The rows cover
    // both sides of the limit of six: a new number is refused when six are marked, but a marked
    // one can still be released.
    void clickingANumber_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("first number") << QList<int>{} << 17 << QList<int>{17};
        QTest::newRow("sixth number") << QList<int>{1, 9, 17, 25, 33} << 39 << QList<int>{1, 9, 17, 25, 33, 39};
        QTest::newRow("seventh refused") << QList<int>{1, 9, 17, 25, 33, 39} << 8 << QList<int>{1, 9, 17, 25, 33, 39};
        QTest::newRow("one of six released") << QList<int>{1, 9, 17, 25, 33, 39} << 17 << QList<int>{1, 9, 25, 33, 39};
        QTest::newRow("only one released") << QList<int>{5} << 5 << QList<int>{};
    }

    void clickingANumber()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, clicked);
        QFETCH(QList<int>, after);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, before);
        // The starting selection is checked too, so that a fault in preparing it is not taken for
        // a fault of the click under test.
        QCOMPARE(selectedNumbers(ticket), before);

        clickNumbers(ticket, {clicked});

        QCOMPARE(selectedNumbers(ticket), after);
        // The ticket's count is checked apart from the marks on the labels. A refused seventh
        // click must leave both at six, and releasing the only number must bring both back to
        // zero.
        QCOMPARE(int(ticket.CyfrsSel()), after.size());
        // The click recolours Label3 at once: ready to register only with six.
        QCOMPARE(foreColor(ticket.Label3), after.size() == 6 ? windowTextColor() : greyTextColor());
    }

    // In the second row 20 is marked already and is drawn again. It must end up marked, not be
    // switched off as a click on it would do. The third row starts with the ticket full, where a
    // click on one more number is refused.
    void quickPickReplacesAnySelection_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::newRow("nothing marked") << QList<int>{};
        QTest::newRow("three marked, one of them drawn") << QList<int>{2, 20, 30};
        QTest::newRow("six marked") << QList<int>{3, 11, 19, 27, 35, 39};
    }

    void quickPickReplacesAnySelection()
    {
        QFETCH(QList<int>, before);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        auto& random = shown.fakes.random;
        clickNumbers(ticket, before);

        // 0.5 gives 20 and 0.51 repeats it; 0 gives 1 and 0.01 repeats it.
        random.numbers = {0.5f, 0.51f, 0.0f, 0.01f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f};
        // The expected numbers fit int(39 * r) + 1. So 0.1 gives 3.9 and number 4, 0.2 gives 8,
        // 0.3 gives 12 and 0.4 gives 16, which with 20 and 1 makes six.
        QTest::mouseClick(ticket.Label2, Qt::LeftButton);
        // The generator is reseeded once for a click, not once for each number drawn.
        QCOMPARE(random.reseeds, 1);
        // Six draws count and three are thrown away as repeats: 0.51, 0.01 and the second 0.5.
        QCOMPARE(random.draws, 9);
        // The extra parentheses keep the commas in the braces from being read as separators of the
        // macro's arguments.
        QCOMPARE(selectedNumbers(ticket), (QList<int>{1, 4, 8, 12, 16, 20}));

        // The second pick starts from the six numbers of the first, none of which may stay. 0.99
        // gives 38.61 and so 39, the top of the range; its repeat is drawn again. 0.05 gives 1.95
        // and so 2.
        random.numbers = {0.99f, 0.9f, 0.8f, 0.99f, 0.7f, 0.6f, 0.05f};
        QTest::mouseClick(ticket.Label2, Qt::LeftButton);
        QCOMPARE(random.reseeds, 2);
        // The counter runs on from the first click: 9 draws then and 7 now, six numbers and one
        // repeat.
        QCOMPARE(random.draws, 16);
        QCOMPARE(selectedNumbers(ticket), (QList<int>{2, 24, 28, 32, 36, 39}));

        // Registering is possible now; Label3 shows it at the next movement.
        QTest::mouseMove(&ticket, placeOf(ticket, QStringLiteral("Frame1")));
        QCOMPARE(foreColor(ticket.Label3), windowTextColor());
    }

    // Five is the case just below the limit: the click on Label3 must do nothing at all then,
    // neither close the ticket nor set a result.
    void registering_data()
    {
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<bool>("closes");
        QTest::newRow("none") << QList<int>{} << false;
        QTest::newRow("five") << QList<int>{3, 7, 15, 22, 38} << false;
        QTest::newRow("six") << QList<int>{3, 7, 15, 22, 38, 39} << true;
    }

    void registering()
    {
        QFETCH(QList<int>, marked);
        QFETCH(bool, closes);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, marked);

        QTest::mouseClick(ticket.Label3, Qt::LeftButton);

        QCOMPARE(ticket.isVisible(), !closes);
        // Rejected here means only that no result was set, since an open ticket still has its
        // starting value of 0.
        QCOMPARE(ticket.result(), int(closes ? QDialog::Accepted : QDialog::Rejected));
    }

    // Each row is one movement between two places that placeOf() knows, and the colours after it.
    // A button turns blue under the mouse, Label3 even when nothing is marked. Moving to the
    // frame, the surface or another button puts the button left behind back to rest, where Label3
    // is grey below six numbers and in window text at six.
    void hoverColours_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("label3");
        // Colours: "text" is window text, "grey" grey text, "blue" the hover colour.
        QTest::newRow("register, none marked") << 0 << "Frame1"
                                               << "Label3"
                                               << "text"
                                               << "text"
                                               << "blue";
        QTest::newRow("register, six marked") << 6 << "Frame1"
                                              << "Label3"
                                              << "text"
                                              << "text"
                                              << "blue";
        QTest::newRow("frame after register, five") << 5 << "Label3"
                                                    << "Frame1"
                                                    << "text"
                                                    << "text"
                                                    << "grey";
        QTest::newRow("frame after register, six") << 6 << "Label3"
                                                   << "Frame1"
                                                   << "text"
                                                   << "text"
                                                   << "text";
        QTest::newRow("surface after help") << 0 << "Label1"
                                            << "surface"
                                            << "text"
                                            << "text"
                                            << "grey";
        QTest::newRow("help after quick pick, six") << 6 << "Label2"
                                                    << "Label1"
                                                    << "blue"
                                                    << "text"
                                                    << "text";
        QTest::newRow("quick pick after help, two") << 2 << "Label1"
                                                    << "Label2"
                                                    << "text"
                                                    << "blue"
                                                    << "grey";
        // Numbers do not reset the colours: Label3 stays blue after the pointer has left it. The
        // test's pointer jumps straight to the number, so Frame1, which would reset them, gets no
        // movement in between.
        QTest::newRow("number after register") << 0 << "Label3"
                                               << "lblLoto(20)"
                                               << "text"
                                               << "text"
                                               << "blue";
        QTest::newRow("help after register, none") << 0 << "Label3"
                                                   << "Label1"
                                                   << "blue"
                                                   << "text"
                                                   << "grey";
        QTest::newRow("quick pick after register, six") << 6 << "Label3"
                                                        << "Label2"
                                                        << "text"
                                                        << "blue"
                                                        << "text";
        QTest::newRow("register after quick pick, five") << 5 << "Label2"
                                                         << "Label3"
                                                         << "text"
                                                         << "text"
                                                         << "blue";
        // The same for Label1: it keeps its blue, while Label3 has its resting grey because the
        // pointer was never on it.
        QTest::newRow("number after help") << 0 << "Label1"
                                           << "lblLoto(1)"
                                           << "blue"
                                           << "text"
                                           << "grey";
    }

    void hoverColours()
    {
        QFETCH(int, marked);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(QString, label3);
        // Window text, the system's grey text, and the hover colour &H00FF0000&.
        const QHash<QString, QColor> colours{
            {QStringLiteral("text"), QColor(0x00, 0x00, 0x00)},
            {QStringLiteral("grey"), QColor(0x80, 0x80, 0x80)},
            {QStringLiteral("blue"), QColor(0x00, 0x00, 0xFF)},
        };
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        // first() takes that many numbers from the front of the list, so marked may be 0 to 6.
        // With 0 nothing is clicked.
        clickNumbers(ticket, QList<int>{2, 3, 4, 5, 6, 7}.first(marked));

        // Qt drops a move to where the pointer already is, and the last row may
        // have left it at this row's start: step aside first.
        QTest::mouseMove(&ticket, QPoint(1, ticket.height() - 2));
        // The first move gives the starting button its hover colour; the second is the one whose
        // effect is checked.
        QTest::mouseMove(&ticket, placeOf(ticket, from));
        QTest::mouseMove(&ticket, placeOf(ticket, to));

        QCOMPARE(foreColor(ticket.Label1), colours[label1]);
        QCOMPARE(foreColor(ticket.Label2), colours[label2]);
        QCOMPARE(foreColor(ticket.Label3), colours[label3]);
    }

    // What the player sees: the ticket's colours, and button borders that stay
    // black whatever colour the caption takes.
    void coloursAsLaidOut_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("hovered");
        QTest::addColumn<QColor>("registerText");
        QTest::newRow("grey register") << 5 << "Frame1" << QColor(0x80, 0x80, 0x80);
        QTest::newRow("register ready") << 6 << "Frame1" << QColor(0x00, 0x00, 0x00);
        // No numbers are marked here, so the blue can come only from the mouse.
        QTest::newRow("register hovered") << 0 << "Label3" << QColor(0x00, 0x00, 0xFF);
    }

    void coloursAsLaidOut()
    {
        QFETCH(int, marked);
        QFETCH(QString, hovered);
        QFETCH(QColor, registerText);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, QList<int>{11, 12, 13, 14, 15, 16}.first(marked));
        // Stepping aside to the lower left corner makes sure that the next move is a real one, as
        // in hoverColours().
        QTest::mouseMove(&ticket, QPoint(1, ticket.height() - 2));
        QTest::mouseMove(&ticket, placeOf(ticket, hovered));
        // grab() paints the ticket into a picture, so the checks below see the colours drawn and
        // not just those set.
        const QImage shown_ = ticket.grab().toImage();
        // Reads the picture at a point given in the control's own coordinates.
        const auto at = [&](QWidget* control, QPoint point) {
            return shown_.pixelColor(control->mapTo(&ticket, point));
        };
        // This corner is the window's own surface: Label3 stops at 2895 twips of the 2910 across
        // and at 3585 of the 3615 down.
        QCOMPARE(shown_.pixelColor(ticket.width() - 2, ticket.height() - 2), QColor(0xFF, 0xFF, 0xC0));
        // The digits are aligned right, so the upper left corner of a number shows its background
        // only.
        QCOMPARE(at(number(ticket, 1), QPoint(1, 1)), QColor(0xFF, 0xE0, 0xC0));
        // Two pixels in lies past the black border, on the button's own fill.
        QCOMPARE(at(ticket.Label1, QPoint(2, 2)), QColor(0xC0, 0xFF, 0xFF));
        QCOMPARE(at(ticket.Label2, QPoint(2, 2)), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(at(ticket.Label3, QPoint(2, 2)), QColor(0xC0, 0xFF, 0xC0));
        // The left and bottom edges are sampled at their middles. For Label3 the caption is grey,
        // black or blue depending on the row, while these points must be black in all three.
        for (QWidget* label : {static_cast<QWidget*>(ticket.Label1), static_cast<QWidget*>(ticket.Label3)}) {
            QCOMPARE(at(label, QPoint(0, label->height() / 2)), QColor(Qt::black));
            QCOMPARE(at(label, QPoint(label->width() / 2, label->height() - 1)), QColor(Qt::black));
        }
        QCOMPARE(foreColor(ticket.Label3), registerText);
        // The caption really is drawn in that colour (its stems are; edges blend).
        const QImage caption = ticket.Label3->grab().toImage();
        // Each channel may differ by up to 10, so for the grey 0x80, which is 128, values from 118
        // to 138 pass.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 10 && qAbs(a.green() - b.green()) <= 10 &&
                   qAbs(a.blue() - b.blue()) <= 10;
        };
        bool drawn = false;
        // The outer two pixels on each side are left out: the border is black and would by itself
        // satisfy the row that expects black text. The search stops at the first pixel that
        // matches.
        for (int x = 2; x < caption.width() - 2 && !drawn; ++x)
            for (int y = 2; y < caption.height() - 2 && !drawn; ++y)
                drawn = near(caption.pixelColor(x, y), registerText);
        QVERIFY(drawn);
    }

    void helpAlternatesRulesAndPrizes()
    {
        // Shared by both tickets, so the messages of the first and the second gather in one list,
        // in the order shown.
        FakeServices fakes;
        {
            frmLoto ticket(fakes.services, nullptr);
            showTicket(ticket);
            // The third click shows that the texts alternate instead of stopping at the prizes. It
            // also leaves the prizes next in turn, so the rules on the new ticket prove that the
            // turn belongs to each ticket and does not carry over.
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(ticket.Label1, Qt::LeftButton);
        }
        frmLoto next(fakes.services, nullptr);
        showTicket(next);
        QTest::mouseClick(next.Label1, Qt::LeftButton);

        const QList<std::tuple<QString, QString, MessageIcon>> expected{
            {rules(), QStringLiteral("Подсказка"), MessageIcon::Information},
            {prizes(), QStringLiteral("Выиграши"), MessageIcon::None},
            {rules(), QStringLiteral("Подсказка"), MessageIcon::Information},
            // A new ticket starts with the rules again.
            {rules(), QStringLiteral("Подсказка"), MessageIcon::Information},
        };
        // Checked before the loop, because a failed comparison ends the test here and the loop
        // then cannot read past the end of the messages.
        QCOMPARE(fakes.messages.shown.size(), std::size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const ShownMessage& box = fakes.messages.shown[std::size_t(i)];
            QCOMPARE(box.text, std::get<0>(expected[i]));
            QCOMPARE(box.title, std::get<1>(expected[i]));
            QCOMPARE(box.icon, std::get<2>(expected[i]));
            QCOMPARE(box.buttons, MessageButtons::Ok);
        }
    }

    // Clicked, "Авто" leaves "Зарегистрировать" grey until the mouse moves, as
    // the ticket always did. Pressed by a key, that key is the movement: the
    // button takes its colour at once. After a click, a key or a focus change
    // by keyboard counts as the movement too.
    void registerColourAfterQuickPick_data()
    {
        // The text in "how" steers the test: its beginning chooses mouse or keyboard for the quick
        // pick, its end the key pressed afterwards, if there is one.
        QTest::addColumn<QString>("how");
        // Whether Label3 looks ready, not whether six numbers are marked: they are in every row.
        QTest::addColumn<bool>("registerable");
        QTest::newRow("click") << "click" << false;
        QTest::newRow("Space") << "Space" << true;
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("click, then Tab") << "click, then Tab" << true;
        QTest::newRow("click, then a key") << "click, then Down" << true;
    }

    void registerColourAfterQuickPick()
    {
        QFETCH(QString, how);
        QFETCH(bool, registerable);
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        // Six values without a repeat, giving 20, 1, 4, 8, 12 and 16.
        shown.fakes.random.numbers = {0.5f, 0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
        // The pointer rests on the ticket's surface, away from the buttons.
        QTest::mouseMove(&ticket, placeOf(ticket, QStringLiteral("surface")));
        // Grey to begin with, since nothing is marked, so a later change of colour can come only
        // from the steps below.
        QCOMPARE(foreColor(ticket.Label3), greyTextColor());

        if (how.startsWith(QLatin1String("click"))) {
            // The pointer's movement onto Label2 arrives before the click, while nothing is marked
            // yet, so it leaves Label3 grey. No movement follows the draw.
            QTest::mouseClick(ticket.Label2, Qt::LeftButton);
        } else {
            press(ticket, Qt::Key_Tab);
            press(ticket, Qt::Key_Tab);
            // The focus is checked before the key is pressed, otherwise Space or Return could land
            // on another control and the test would fail for the wrong reason.
            QCOMPARE(focused(), QStringLiteral("Авто"));
            press(ticket, how == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        }
        // For plain "click", "Space" and "Return" neither ending matches, and no further key is
        // sent.
        if (how.endsWith(QLatin1String("Tab")))
            press(ticket, Qt::Key_Tab);
        if (how.endsWith(QLatin1String("Down")))
            press(ticket, Qt::Key_Down);
        // Every way of pressing the button must draw the same numbers, so that the rows differ in
        // nothing but the colour.
        QCOMPARE(selectedNumbers(ticket), (QList<int>{1, 4, 8, 12, 16, 20}));
        QCOMPARE(foreColor(ticket.Label3), registerable ? windowTextColor() : greyTextColor());
    }

    // Makes a picture for people to look at and is skipped unless the variable names a folder. The
    // pointer is left on Label2, so the picture shows a hovered button along with six marked
    // numbers.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("VOSTAL_SHOT_DIR");
        if (dir.isEmpty())
            QSKIP("set VOSTAL_SHOT_DIR to save a picture of the ticket");
        ShownTicket shown;
        frmLoto& ticket = shown.ticket;
        clickNumbers(ticket, {3, 8, 14, 21, 33, 38});
        QTest::mouseMove(&ticket, placeOf(ticket, QStringLiteral("Label2")));
        // save() does not create the folder: if it does not exist or cannot be written to, the
        // result is false and the test fails.
        QVERIFY(ticket.grab().save(dir + QStringLiteral("/frmLoto.png")));
    }
};

// Supplies main(), which creates the application and runs the class. The .moc file must be
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestFrmLoto)
#include "test_frmLoto.moc"
