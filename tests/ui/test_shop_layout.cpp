// The hardware shop as laid out: its window, its tabs and pages, each control
// at its place, the buttons covered by others out of reach, the picture at the
// screen's density, every caption whole and the catalogue's texts shown letter
// for letter. Run again at twice the scale (test_shop_layout.scale2).

#include "support/shop.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;
using test::offerOnly;
using test::rows;
using test::ShopFixture;
using test::shownCaption;

// Drives the shop window through a test fixture and compares what it shows with fixed expected
// values. Each test builds its own ShopFixture, usually adjusts the game state it holds, then
// calls open() and works on the returned window through simulated clicks and keys, so no test
// depends on what another left behind. State set before open() shapes the window as it is built;
// state changed afterwards shows only once the shop refreshes, which several tests use on purpose.
// Functions ending in _data supply the rows for the test of the same name, which Qt Test runs once
// per row.
class TestShopLayout : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the application is set up before
    // any window is created or measured.
    void initTestCase() { setUpApplication(*qApp); }

    void opensOnTheMonitorsPageAsLaidOut()
    {
        ShopFixture f;
        frmUpgrade& shop = f.open();
        QCOMPARE(shop.windowHandle()->title(), QStringLiteral("Апгрейд вашей техники"));
        QCOMPARE(shop.size(), QSize(402, 299));
        // Equal minimum and maximum sizes are what keep the player from resizing the window; every
        // fixed place checked below relies on that.
        QCOMPARE(shop.minimumSize(), shop.maximumSize());
        QVERIFY(shop.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!shop.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!shop.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(shop.TabStrip1->selectedTab(), 1);
        // Tabs and pages count from 1 to 13, while the control arrays on the pages start at 0.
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
        // The interval is in milliseconds, so the shop refreshes itself every five seconds. Other
        // tests call Timer1_Timer() directly instead of waiting for it.
        QCOMPARE(shop.Timer1->interval(), 5000);
        QVERIFY(shop.Timer1->isActive());
        // Places, from the layout's twips (15 to a pixel).
        QCOMPARE(shop.TabStrip1->geometry(), QRect(8, 8, 385, 281));
        // Geometry is relative to the parent widget, so a control's numbers count from its page's
        // corner and not from the window's. The page begins at y 72 and the tab strip at y 8,
        // which leaves a band of 64 pixels for the headers.
        QCOMPARE(shop.Upgrade[1]->geometry(), QRect(16, 72, 369, 209));
        QCOMPARE(shop.List2[0]->geometry(), QRect(8, 16, 169, 108));
        QCOMPARE(shop.List3[0]->geometry(), QRect(192, 16, 169, 108));
        QCOMPARE(shop.Text1[0]->geometry(), QRect(8, 136, 353, 19));
        QCOMPARE(shop.Command3[0]->geometry(), QRect(8, 168, 121, 25));
        QCOMPARE(shop.Command4[0]->geometry(), QRect(240, 168, 121, 25));
        QCOMPARE(shop.Command8->parentWidget(), shop.Frame1);
        QCOMPARE(shop.Frame1->title(), QStringLiteral("Контроллер SCSI"));
        // The size is compared in device-independent pixels, so the same numbers hold at every
        // screen scale.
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
        // Counting all buttons inside the strip shows that nothing besides the thirteen headers
        // sits there; the loop alone would miss an extra one.
        const auto headers = shop.TabStrip1->findChildren<QAbstractButton*>();
        QCOMPARE(headers.size(), 13);
        for (int tab = 1; tab <= 13; ++tab) {
            QAbstractButton* header = shop.TabStrip1->header(tab);
            QVERIFY(header);
            // The captions list counts from 0 and the tabs from 1, hence the shift: tab 13 is
            // compared with captions[12].
            QCOMPARE(header->text(), captions[tab - 1]);
            QCOMPARE(header->accessibleName(), captions[tab - 1]);
            const QRect place = shop.TabStrip1->headerRect(tab);
            // QRect::bottom() is the last row inside the rectangle, so a header may end at row 63
            // of the 64-pixel band. In the same way right() may be at most 384 in the strip's
            // width of 385.
            QVERIFY2(place.top() >= 0 && place.bottom() < 64, qPrintable(captions[tab - 1]));
            QVERIFY(place.left() >= 0 && place.right() < 385);
            // The caption is measured in bold whatever weight the header has at the moment, with 4
            // pixels to spare: a caption 60 pixels wide in bold needs a header of at least 64.
            QFont bold = header->font();
            bold.setBold(true);
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(captions[tab - 1]) + 4 <= place.width(),
                     qPrintable(captions[tab - 1]));
        }
    }

    void tabSwitchShowsOnePageAndRefreshes()
    {
        ShopFixture f;
        // 14 is one short of the 15 at which Command2[0] becomes enabled, so the two amounts test
        // both sides of the limit.
        f.state().Money = 14;
        frmUpgrade& shop = f.open();
        QVERIFY(!shop.Command2[0]->isEnabled());
        // The money changes behind the open window's back. The button can only turn enabled once
        // the shop reads the state again, which is how the check after the click detects the
        // refresh.
        f.state().Money = 15;
        f.clickTab(6);
        QCOMPARE(shop.TabStrip1->selectedTab(), 6);
        // All pages are checked, not just the new one, so a page left showing from before the
        // switch would fail here.
        for (int tab = 1; tab <= 13; ++tab)
            QCOMPARE(shop.Upgrade[tab]->isVisible(), tab == 6);
        QVERIFY(shop.Command2[0]->isEnabled()); // the switch ran the refresh
        f.clickTab(2);
        QVERIFY(shop.Upgrade[2]->isVisible());
        QVERIFY(!shop.Upgrade[6]->isVisible());
    }

    // Buttons covered by another at the same place are out of sight, so
    // neither Tab, nor a click, nor a screen reader meets them.
    void coveredButtonsAreOutOfReach_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QStringList>("covered");
        // Buttons are named by control and index, as in Command6(5), and looked up by that object
        // name. The first name in a row is the one on view, the list holds those lying at the same
        // place.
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
        // The page has to be opened first: children of a hidden page all report themselves as not
        // visible, and the checks on the covered buttons would then prove nothing.
        f.clickTab(tab);
        auto* top = shop.findChild<QPushButton*>(seen);
        QCOMPARE(f.seenAt(top), top);
        for (const QString& name : covered) {
            auto* under = shop.findChild<QPushButton*>(name);
            // The equal place is checked as well as the hidden state; a hidden button lying
            // elsewhere would not be a covered one.
            QCOMPARE(under->geometry(), top->geometry());
            QVERIFY2(!under->isVisible(), qPrintable(name));
            QVERIFY2(QAccessible::queryAccessibleInterface(under)->state().invisible, qPrintable(name));
        }
        // A copy, not a reference: f.state() is the live game, and the click below may change it.
        const test::WholeGame before = f.state();
        f.click(top); // reaches the seen button only
        // The click must leave the money alone on page 13 and must lower it on pages 2 and 11. The
        // fixture's starting money therefore has to cover the prices of the buttons seen on those
        // two pages, or the comparison fails.
        if (tab == 13)
            QCOMPARE(f.state().Money, before.Money);
        else
            QVERIFY(f.state().Money < before.Money);
    }

    // What a catalogue says appears letter for letter: no "%1" filled in, no
    // "&" turned into a shortcut key, no tag read as formatting.
    void catalogueTextShownAsWritten()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // The texts hold every character that could be misread: a placeholder that a later arg()
        // call would fill in, an ampersand that Qt takes as a shortcut mark in button texts, and
        // tags that a label could render as rich text. They are set before open(), so the window
        // is built with them.
        s.ScsiController.Info = "RAID %1 & <b>Co</b>";
        s.ScsiController.Info2 = "<i>UW</i> & %2";
        s.Motherboards[2].Name = "<b>M&B</b> %1";
        s.MotherboardIndex = 2;
        frmUpgrade& shop = f.open();
        f.clickTab(2);
        QCOMPARE(shownCaption(shop.Command8), QStringLiteral("Купить RAID %1 & <b>Co</b> за $125"));
        // In Qt a single "&" before a character makes a shortcut and "&&" shows a plain ampersand.
        // An empty mnemonic means the text set on the button leaves no shortcut behind.
        QVERIFY(QKeySequence::mnemonic(shop.Command8->text()).isEmpty());
        // Alt with the letter after "&" buys nothing.
        shop.Command8->setFocus();
        f.key(Qt::Key_B, Qt::AltModifier);
        QVERIFY(!s.ScsiOwned);
        f.click(shop.Command8);
        QVERIFY(s.ScsiOwned);
        // The same button now sells what it has just sold to the player. Nine tenths of 125 is
        // 112.5, and the caption shows 112, without the half dollar.
        QCOMPARE(shownCaption(shop.Command8), QStringLiteral("Продать RAID %1 & <b>Co</b> за $112"));
        QCOMPARE(shop.Label4[1]->textFormat(), Qt::PlainText);
        f.clickTab(3);
        QCOMPARE(shop.Label3[0]->text(), QStringLiteral("У вас материнская плата <b>M&B</b> %1."));
        QCOMPARE(shop.Label3[0]->textFormat(), Qt::PlainText);
        // A QLabel left at its default format guesses from the text whether it is rich text, so
        // every label has to be set to plain text explicitly. Image1 is left out because it shows
        // a picture.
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
        // With monitor 3 the only one on offer, row 0 of the sale list is certain to be that
        // monitor, and the expected amount is its price of 125.
        offerOnly(s.Monitors, {3});
        s.Monitors[3].Price = 125;
        s.MonitorOwned[4] = true;
        s.Monitors[4].Price = 200;
        s.Motherboards[2].Price = 120;
        s.Money = 120;
        frmUpgrade& shop = f.open();
        // These two calls imitate a desktop that has put marks into the captions. They must come
        // before the row clicks, which write the captions anew; replacing only the "$0" inside the
        // altered text would leave the "&" in place.
        shop.Command3[0]->setText(QStringLiteral("&Купить за $0"));
        shop.Command4[0]->setText(QStringLiteral("Продать &за $0"));
        f.clickRow(shop.List2[0], 0);
        f.clickRow(shop.List3[0], 0);
        QCOMPARE(shop.Command3[0]->text(), QStringLiteral("Купить за $125"));
        // Owned monitor 4 costs 200 and is bought back for nine tenths of that, 180.
        QCOMPARE(shop.Command4[0]->text(), QStringLiteral("Продать за $180"));
        // The motherboard button's amount is read as the player reads it.
        f.clickTab(3);
        f.clickRow(shop.List4[0], 1);
        // Here the mark stays in the caption while the refresh runs, so the amount of 120 has to
        // be found despite it. Money of exactly 120 is enough and 119 is not.
        shop.Command5[0]->setText(QStringLiteral("&Купить за $120"));
        shop.Timer1_Timer();
        QVERIFY(shop.Command5[0]->isEnabled());
        s.Money = 119;
        shop.Timer1_Timer();
        QVERIFY(!shop.Command5[0]->isEnabled());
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
        // At a ratio of 2 the picture must hold 180 by 192 real pixels. At a fractional ratio such
        // as 1.25 the width of 112.5 is rounded to 113 and the height is 120.
        QCOMPARE(picture.size(), QSize(qRound(90 * ratio), qRound(96 * ratio)));
    }

    // Every control of the case page at its place, and none of those in view
    // overlapping another (inside the SCSI frame likewise).
    void casePagePlaces_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Frame1") << "Frame1" << QRect(8, 80, 353, 121);
        QTest::newRow("Command8") << "Command8" << QRect(16, 24, 225, 25);
        QTest::newRow("Image1") << "Image1" << QRect(256, 16, 90, 96);
        // The two labels share a corner and differ by one pixel in width, 225 against 224, so
        // their rows are not interchangeable.
        QTest::newRow("Label4(1)") << "Label4(1)" << QRect(24, 64, 225, 37);
        QTest::newRow("Label4(0)") << "Label4(0)" << QRect(24, 64, 224, 37);
        // All five case buttons are expected at one and the same place, one on top of another.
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
        // findChild searches all levels below the page, so it also finds the controls inside
        // Frame1. That is why the parent is checked separately.
        QWidget* widget = shop.Upgrade[2]->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
        // The same rectangle means another spot under another parent, so the place is only settled
        // together with the parent: the two button stacks, List1 and Frame1 lie directly on the
        // page, the rest inside the frame.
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
        // seenAt() picks the one button on view from each stack; its covered neighbours share its
        // place and would always count as overlapping.
        const QList<QWidget*> page{shop.Frame1, f.seenAt(shop.Command1[0]), f.seenAt(shop.Command2[0]), shop.List1};
        const QList<QWidget*> frame{shop.Command8, shop.Image1, shop.Label4[1]};
        // The groups are compared separately because their geometries are relative to different
        // parents, the page and the frame.
        for (const QList<QWidget*>& group : {page, frame}) {
            for (int i = 0; i < group.size(); ++i) {
                QVERIFY(group[i]->isVisible());
                QVERIFY2(group[i]->parentWidget()->rect().contains(group[i]->geometry()),
                         qPrintable(group[i]->objectName()));
                // Starting at i + 1 compares each pair once and never a control with itself: six
                // pairs on the page, three in the frame. Command1(0), for example, ends at row 32
                // and Command2(0) starts at row 40, so they do not intersect.
                for (int j = i + 1; j < group.size(); ++j)
                    QVERIFY2(!group[i]->geometry().intersects(group[j]->geometry()),
                             qPrintable(group[i]->objectName() + " / " + group[j]->objectName()));
            }
        }
    }

    void motherboardSentence_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("sentence");
        // Without a board, 10 is the least money that gives the offer and 9 already gives the
        // refusal. With a board, the sentence names it even when there is no money at all.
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
        // The label must be wide enough for the sentence on one line, or its end would be cut off.
        QVERIFY(shop.Label3[0]->width() >= shop.Label3[0]->fontMetrics().horizontalAdvance(sentence));
    }

    void reopeningStartsFromTheLayoutAndShowsPossessions()
    {
        ShopFixture f;
        test::WholeGame& s = f.state();
        // The block keeps the first window's reference from being used after open() is called a
        // second time.
        offerOnly(s.Monitors, {3});
        {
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
            // Buying with Command7(0) brings Command7(1) up in the same place, so these two clicks
            // move the stack on by two and Command7(2) is expected after reopening.
            f.click(shop.Command7[1]);
        }
        frmUpgrade& again = f.open();
        QCOMPARE(again.TabStrip1->selectedTab(), 1);
        QVERIFY(again.Upgrade[1]->isVisible());
        // The selections made in the first window must not carry over: the captions are back at $0
        // and no row is current, although the bought monitor is listed.
        QCOMPARE(again.Command3[0]->text(), QStringLiteral("Купить за $0"));
        QCOMPARE(again.Command4[0]->text(), QStringLiteral("Продать за $0"));
        QVERIFY(again.Text1[0]->text().isEmpty());
        QCOMPARE(rows(again.List3[0]), QStringList({"monitor 3"}));
        QCOMPARE(again.List3[0]->currentRow(), -1);
        f.clickTab(2);
        // The lookup is given the bottom button of the stack and returns whichever one is on view
        // there, now the next one because the first was used up by the purchase.
        QCOMPARE(f.seenAt(again.Command1[0])->objectName(), QStringLiteral("Command1(1)"));
        QCOMPARE(again.Command1[1]->text(), QStringLiteral("Апгрейд корпуса на ATX за $22"));
        QCOMPARE(f.seenAt(again.Command2[0])->objectName(), QStringLiteral("Command2(1)"));
        QCOMPARE(rows(again.List1), QStringList({"Корпус AT", "FDD Sony"}));
        QVERIFY(again.Command8->text().startsWith(QStringLiteral("Продать ")));
        QVERIFY(again.Image1->isVisible());
        f.clickTab(11);
        QCOMPARE(f.seenAt(again.Command6[0])->objectName(), QStringLiteral("Command6(1)"));
        QCOMPARE(f.seenAt(again.Command7[0])->objectName(), QStringLiteral("Command7(2)"));
        // Two mouse purchases were made, but only one mouse is listed.
        QCOMPARE(rows(again.List5[0]), QStringList({"Клавиатура стандартная б/у", "Мышь Genius NetScroll+"}));
    }

    // The main window's button opens the shop modal; closing it destroys it,
    // and the main window's clock runs on meanwhile.
    void mainWindowOpensTheShopModal()
    {
        ShopFixture f;
        QString title;
        // The click below does not return while the modal shop is open, so the checks on the open
        // window are queued beforehand and run inside the shop's own event loop. shop->close()
        // ends that loop and lets the test go on.
        QTimer::singleShot(0, this, [&] {
            auto* shop = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
            QVERIFY(shop);
            // The title is copied out because the window no longer exists when it is compared
            // after the click.
            title = shop->windowHandle()->title();
            // Centred over the main window.
            const QPoint centre = shop->geometry().center();
            // The distance is the sum of the horizontal and vertical offsets; up to 4 pixels are
            // allowed, so the centres need not match exactly.
            QVERIFY((centre - f.window.geometry().center()).manhattanLength() <= 4);
            shop->close();
        });
        QTest::mouseClick(f.window.Command2, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Апгрейд вашей техники"));
        // Searching the main window's children tells a destroyed shop from one that is merely
        // hidden, which would still be found.
        QVERIFY(f.window.findChildren<frmUpgrade*>().isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void everyCaptionFits()
    {
        ShopFixture f;
        f.state().ScsiOwned = true;
        frmUpgrade& shop = f.open();
        // findChildren also returns buttons that are hidden or on other pages, so their captions
        // are measured without switching tabs.
        for (QPushButton* button : shop.findChildren<QPushButton*>()) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            // Eight pixels are kept for the button's edges: a button 121 wide can carry a caption
            // of at most 113.
            QVERIFY2(needed + 8 <= button->width(), qPrintable(button->objectName() + ": " + button->text()));
        }
        for (QLabel* label : shop.findChildren<QLabel*>()) {
            // Wrapping labels may run over several lines, so a one-line width says nothing about
            // them. Labels without text, such as the one holding the picture, have nothing to
            // measure.
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
        }
    }
};

// The macro supplies main() and creates the application object that initTestCase() uses. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestShopLayout)
#include "test_shop_layout.moc"
