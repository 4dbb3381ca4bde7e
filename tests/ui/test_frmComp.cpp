/*
 * Drives the main window and its clock window through real clicks, keys and menu actions, and
 * compares what they show with the play state behind them. Most tests build a fresh fixture
 * holding a started game and a shown window that works on that game's own state, so a test can
 * write the state directly and then tick the clock to see it displayed. Message boxes, sounds,
 * random numbers and the time source are fakes that a test scripts beforehand and reads
 * afterwards. The clock window exists only between its menu entry and its closing, so tests fetch
 * it again after each opening.
 */
#include "core/game_clock.h"
#include "support/clicks.h"
#include "support/main_window.h"
#include "support/rows.h"
#include "ui/lottery/frmLoto.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/look/look.h"
#include "ui/look/twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;

namespace {

// A shown main window on its own started game. Each test makes a new one, so no play state carries
// over from one test to the next.
struct MainWindowFixture : test::ShownMainWindow {
    // Writes the time straight into the play and leaves the year as it is. The labels still show
    // the old time afterwards, so callers follow with a clockTick() and expect the minute after
    // the one set here: 23:59 is checked as 0:00 of the next day.
    void setTime(int month, int day, int hour, int minute, int weekday)
    {
        game.play.Time.GameMonth = uint8_t(month);
        game.play.Time.GameDay = uint8_t(day);
        game.play.Time.GameHour = uint8_t(hour);
        game.play.Time.GameMinute = uint8_t(minute);
        game.play.Time.GameWeekday = uint8_t(weekday);
    }
};

// The back colour of the frames and of a game button that is not highlighted.
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kHighlight(0x33, 0xAA, 0xAA);

// The colour a control shows on screen at a point of its own.
QColor shownColour(QWidget* widget, QPoint at)
{
    // Renders the widget with its children into an image, so the result includes style sheets and
    // custom painting, which a palette lookup would miss. The point counts from the widget's own
    // top left corner.
    return widget->grab().toImage().pixelColor(at);
}

// Whether the window system has made this window the one that takes the keys.
// (A tool window counts as active already while its owner is.)
bool becomesFocusWindow(QWidget* window)
{
    // Keeps the event loop running while it waits and gives false when the wait times out, so
    // callers wrap it in QVERIFY. Key events sent before this holds could miss the new window.
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

} // namespace

class TestFrmComp : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests, on the application object that QTEST_MAIN has made.
    void initTestCase() { setUpApplication(*qApp); }

    // Pins the opening state in three layers: the play's numbers, the window's layout and list
    // texts, and the clock window opened on top. Other tests here count from these values, such as
    // 08:01, $1000 and speed 2.
    void opensWithTheLayoutAndTheOpeningState()
    {
        MainWindowFixture f;
        const PlayState& s = f.game.play;
        QCOMPARE(s.Money, 1000);
        // Years count from 2000, so 2 appears as 2002 in the date row below.
        QCOMPARE(int(s.Time.GameYear), 2);
        QCOMPARE(int(s.Time.GameMonth), 1);
        QCOMPARE(int(s.Time.GameDay), 2);
        QCOMPARE(int(s.Time.GameHour), 8);
        QCOMPARE(int(s.Time.GameMinute), 1);
        // The weekday is a number of its own, 1 for Monday to 7 for Sunday, and is not worked out
        // from the date.
        QCOMPARE(int(s.Time.GameWeekday), 7);
        QCOMPARE(int(s.TimeSpeed), 2);

        QCOMPARE(f.window.windowHandle()->title(), QStringLiteral("Востал"));
        // Layout sizes are in twips, 15 to a pixel here, so 9600 x 7680 is a surface of 640 x 512
        // pixels.
        QCOMPARE(f.surface()->size(), twipsSize(9600, 7680));
        QVERIFY(!f.window.menuBar()->isVisible());
        QVERIFY(f.window.Image2->isHidden());
        // One expiry is one game minute, so 50 ms makes a game hour last 60 x 50 ms = 3 s, which
        // is the caption of speed 2.
        QCOMPARE(f.window.Timer1->interval(), 50);
        QVERIFY(f.window.mnt[2]->isChecked());
        // Relative to Frame3, its parent: 16 pixels across, 48 down, 217 x 25 in size.
        QCOMPARE(f.window.Command2->geometry(), twipsRect(240, 720, 3255, 375));
        QCOMPARE(f.window.Command2->parentWidget(), f.window.Frame3);
        QCOMPARE(f.window.Frame1->title(), QStringLiteral("Конфигурация ПК"));
        // The leisure picture ships at the size it is shown, so nothing scales it at start.
        QCOMPARE(f.window.Image1->size(), QSize(57, 68));
        QCOMPARE(f.window.Image1->pixmap().size(), QSize(57, 68));

        QCOMPARE(test::rows(f.window.List1[1]),
                 QStringList({"Корпус", "Процессор", "Память", "Винчестер", "Видеокарта", "Монитор", "Аудиокарта",
                              "Аудиосистема", "Клавиатура", "Мышь", "Микрофон", "Веб-камера", "Модем", "Лазерные"}));
        QCOMPARE(test::rows(f.window.List1[0]),
                 QStringList({"ATX, FDD", "Cyrix MII-300GP", "64 Mb SIMM", "IDE Samsung 4.3 Gb", "SIS 5598 4 Mb",
                              "15\" Samsung 550B", "ESS AudioDrive", "Genius SP-G06", "Turbo Plus", "Key Mouse",
                              "Genius", "Нет", "Нет", "CD-ROM 24x"}));
        QCOMPARE(test::rows(f.window.List2),
                 QStringList({"Операционная система", "Разрешение экрана", "Языки программирования", "", "", "", "",
                              "Антивирусная защита", "Другое", "Свободно на дисках"}));
        QCOMPARE(test::rows(f.window.List3),
                 QStringList({"Windows 2000 Professional SP1", "800x600x16bit@85Hz", "Visual Basic 6.0",
                              "C++ Builder 3.0", "Borland Pascal 7.0", "Assembler x86", "Assembler 64bit",
                              "Fix-It Antivirus", "700 Mb", "1000 Mb"}));
        QCOMPARE(test::rows(f.window.List4), QStringList({"Настроение", "Деньги", "Работа", "Дата", "Общий опыт"}));
        // The money and date rows show the game's values from the start.
        QCOMPARE(test::rows(f.window.List5), QStringList({"Качок", "$1000", "Геймер", "2.01.2002", "Чайник"}));

        // The clock window is built when the player first looks at it, and then
        // shows the play's time.
        QVERIFY(f.window.loadedClockWindow() == nullptr);
        f.window.mnClock->trigger();
        frmClock* clock = f.window.loadedClockWindow();
        QVERIFY(clock && clock->isVisible());
        QCOMPARE(clock->Label1->text(), QStringLiteral("Воскресенье"));
        // The hour keeps a leading space and is not padded with a zero, while the minutes always
        // take two digits.
        QCOMPARE(clock->Label4->text(), QStringLiteral(" 8:"));
        QCOMPARE(clock->Label2->text(), QStringLiteral("01"));
        QCOMPARE(clock->Label3->text(), QStringLiteral(" 2 января 2002 г."));
    }

    // Built on a play, the window shows it and leaves it as it was: its money, its
    // date, its speed checked and timed.
    void showsThePlayItIsBuiltOnUnchanged_data()
    {
        QTest::addColumn<int>("money");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("moneyRow");
        QTest::addColumn<QString>("dateRow");
        QTest::addColumn<int>("intervalMs");
        // Row values follow the column order above: money, speed, money row, date row, interval.
        // The two rows take both ends of the speed range, and the second also puts the minus sign
        // after the dollar sign.
        QTest::newRow("the fastest speed, 15.03.2010 23:59") << 31337 << 4 << "$31337" << "15.03.2010" << 5;
        QTest::newRow("the slowest speed, in debt") << -40 << 0 << "$-40" << "15.03.2010" << 1000;
    }

    // Builds the window directly on a prepared play, without the fixture, because the play has to
    // be changed before the constructor sees it.
    void showsThePlayItIsBuiltOnUnchanged()
    {
        QFETCH(int, money);
        QFETCH(int, speed);
        QFETCH(QString, moneyRow);
        QFETCH(QString, dateRow);
        QFETCH(int, intervalMs);
        // Declared before the window, so it is destroyed after it; the window works on this game's
        // data for as long as it lives.
        test::StartedGame game;
        game.play.Money = money;
        game.play.TimeSpeed = uint8_t(speed);
        game.play.Time = {.GameYear = 10, .GameMonth = 3, .GameDay = 15, .GameHour = 23, .GameMinute = 59,
                          .GameWeekday = 1};
        // A constructor that started the play afresh could lose this flag, and the comparison
        // below would show it.
        game.play.MonitorOwned[3] = true;
        const PlayState before = game.play;
        frmComp window(game.catalogue, game.play, game.fakes.services);
        // A tick would add a minute and spoil the comparison. Stopping the timer keeps its
        // interval, so the check at the end can still read it.
        window.Timer1->stop();
        QVERIFY(game.play == before);
        QCOMPARE(window.List5->item(1)->text(), moneyRow);
        QCOMPARE(window.List5->item(3)->text(), dateRow);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(window.mnt[std::size_t(i)]->isChecked(), i == speed);
        QCOMPARE(window.Timer1->interval(), intervalMs);
    }

    // The built-in 32 x 32 picture, even where the desktop's icon theme has a "vostal":
    // looking the theme up cost a fifth of the start-up under X11.
    void windowIconIsTheBuiltInPictureWhateverTheTheme()
    {
        // The theme name and search paths belong to the whole process. They are kept here and put
        // back at the end, so later tests see the icons they would have seen otherwise.
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QTemporaryDir themes;
        // Two themes that differ in one thing: only the second gets a "vostal" picture.
        for (const char* theme : {"plain", "withvostal"}) {
            QDir(themes.path()).mkpath(QStringLiteral("%1/32x32/apps").arg(theme));
            QFile index(QStringLiteral("%1/%2/index.theme").arg(themes.path(), theme));
            QVERIFY(index.open(QIODevice::WriteOnly));
            // Qt takes a folder for an icon theme only if it has an index.theme that lists its
            // directories.
            index.write("[Icon Theme]\nName=t\nDirectories=32x32/apps\n[32x32/apps]\nSize=32\nType=Fixed\n");
        }
        QImage red(32, 32, QImage::Format_ARGB32);
        // Plain red, so a picture taken from the theme could not pass for the built-in one.
        red.fill(QColor(255, 0, 0));
        QVERIFY(red.save(themes.path() + "/withvostal/32x32/apps/vostal.png"));
        QIcon::setThemeSearchPaths({themes.path()});

        // Images in different formats compare as unequal even when they look the same, so both
        // sides are brought to ARGB32.
        const QImage builtIn = QImage(QStringLiteral(":/pictures/icon.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(builtIn.size(), QSize(32, 32));
        for (const char* theme : {"plain", "withvostal"}) {
            // Set before the fixture builds its window, so that a lookup made while the window is
            // built would meet this theme.
            QIcon::setThemeName(QString::fromLatin1(theme));
            MainWindowFixture f;
            const QIcon shown = f.window.windowHandle()->icon();
            // Exactly one size: an icon that also carried pictures from elsewhere could list more.
            QCOMPARE(shown.availableSizes(), QList<QSize>{QSize(32, 32)});
            QCOMPARE(shown.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), builtIn);
        }
        QIcon::setThemeName(themeName);
        QIcon::setThemeSearchPaths(searchPaths);
    }

    // Measures each text in its control's own font, so a change of font, caption or layout that
    // cuts a text fails here. The text must also leave some spare room: 8 pixels in a button, 2 in
    // a list row.
    void everyCaptionFitsItsControl()
    {
        MainWindowFixture f;
        for (QPushButton* button : f.window.findChildren<QPushButton*>()) {
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed + 8 <= button->width(), qPrintable(button->text()));
        }
        for (QListWidget* list : f.window.findChildren<QListWidget*>()) {
            for (int i = 0; i < list->count(); ++i) {
                const QRect row = list->visualItemRect(list->item(i));
                // The row's rectangle is in viewport coordinates, so this fails for a row that is
                // partly or wholly scrolled out of sight, below or to the side.
                QVERIFY2(list->viewport()->rect().contains(row), qPrintable(list->objectName()));
                const int needed = list->fontMetrics().horizontalAdvance(list->item(i)->text());
                QVERIFY2(needed + 2 <= row.width(),
                         qPrintable(QString("%1: %2 of %3").arg(list->item(i)->text()).arg(needed).arg(row.width())));
            }
        }
    }

    // The menu bar must add its height to the window and take none from the surface, or the
    // controls laid out on it would be squeezed. Both heights are therefore read before the first
    // click and compared after each change.
    void surfaceClickShowsAndHidesBothMenus()
    {
        MainWindowFixture f;
        const int clientHeight = f.surface()->height();
        const int windowHeight = f.window.height();
        // Near the bottom left corner, and valid for both clicks because the surface keeps its
        // height. The check below makes sure no control covers the spot, since a covering child
        // would be hit in its place.
        const QPoint bareSurface(4, f.surface()->height() - 4);
        QVERIFY(f.surface()->childAt(bareSurface) == nullptr);

        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, bareSurface);
        QVERIFY(f.window.mnGame->menuAction()->isVisible());
        QVERIFY(f.window.mnVel->menuAction()->isVisible());
        // The resize may need a few turns of the event loop, so this waits for it; the window's
        // own height is compared after that.
        QTRY_COMPARE(f.surface()->height(), clientHeight);
        QVERIFY(f.window.menuBar()->isVisible());
        QCOMPARE(f.window.height(), windowHeight + f.window.menuBar()->sizeHint().height());

        // A click inside a frame is the frame's, not the surface's.
        QTest::mouseClick(f.window.Frame3, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.window.mnGame->menuAction()->isVisible());

        QTest::mouseClick(f.surface(), Qt::LeftButton, {}, bareSurface);
        QVERIFY(!f.window.mnGame->menuAction()->isVisible());
        QVERIFY(!f.window.mnVel->menuAction()->isVisible());
        QTRY_COMPARE(f.window.height(), windowHeight);
        QCOMPARE(f.surface()->height(), clientHeight);
    }

    // The highlight follows the last of Command1 to Command4 that the mouse entered. It stays
    // there when the mouse moves off to the surface or to Command5, and goes only when another of
    // the four takes it.
    void hoverHighlightsOneGameControl()
    {
        MainWindowFixture f;
        // Command5 is left out on purpose: it takes no part in the highlighting, as the checks
        // further down show.
        GraphicalButton* controls[] = {f.window.Command1, f.window.Command2, f.window.Command3, f.window.Command4};
        // What each button shows beside its caption, as the player sees it.
        const auto colours = [&] {
            QList<QColor> list;
            // Six pixels from the left edge at half height, a spot clear of the caption, where the
            // button's back colour shows.
            for (GraphicalButton* button : controls)
                list << shownColour(button, QPoint(6, button->height() / 2));
            return list;
        };
        QCOMPARE(colours(), QList<QColor>({kGrey, kGrey, kGrey, kGrey}));
        QTest::mouseMove(f.window.Command1);
        QCOMPARE(colours(), QList<QColor>({kHighlight, kGrey, kGrey, kGrey}));
        QTest::mouseMove(f.surface(), QPoint(4, 4));
        QTest::mouseMove(f.window.Command5);
        QCOMPARE(colours(), QList<QColor>({kHighlight, kGrey, kGrey, kGrey}));
        // Command5 does not light up itself either, even with the mouse over it.
        QCOMPARE(shownColour(f.window.Command5, QPoint(6, f.window.Command5->height() / 2)), kGrey);
        QTest::mouseMove(f.window.Command2);
        QCOMPARE(colours(), QList<QColor>({kGrey, kHighlight, kGrey, kGrey}));
        QTest::mouseMove(f.window.Command4);
        QCOMPARE(colours(), QList<QColor>({kGrey, kGrey, kGrey, kHighlight}));
    }

    // Each of the three pairs is clicked from both sides. Rows count from 0, so row 13 is the last
    // of the 14 configuration rows and row 3 of List4 is the date.
    void pairedListsFollowEachOther_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<int>("row");
        QTest::newRow("Дата selects the date row") << "List4"
                                                   << "List5" << 3;
        QTest::newRow("money row selects Деньги") << "List5"
                                                  << "List4" << 1;
        QTest::newRow("configuration values") << "List1(0)"
                                              << "List1(1)" << 13;
        QTest::newRow("configuration labels") << "List1(1)"
                                              << "List1(0)" << 0;
        QTest::newRow("software labels") << "List2"
                                         << "List3" << 4;
        QTest::newRow("software values") << "List3"
                                         << "List2" << 9;
    }

    // Selecting a row in one list must select the same row in its partner. The lists are found by
    // object name, which for the configuration pair includes the index, as in "List1(0)".
    void pairedListsFollowEachOther()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, partner);
        QFETCH(int, row);
        MainWindowFixture f;
        auto* list = f.window.findChild<QListWidget*>(clicked);
        auto* other = f.window.findChild<QListWidget*>(partner);
        QVERIFY(list && other);
        // The row's rectangle is in viewport coordinates, so the click has to go to the viewport
        // and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
        QCOMPARE(other->currentRow(), row);
    }

    // The interval is the length of a game minute in milliseconds. Sixty of them make the hour in
    // the caption: 60 x 166 is 9.96 s, 60 x 16 is 0.96 s, and at 5 ms three hours take 180 x 5 =
    // 900 ms.
    void timeMenuSetsTheSpeed_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << 0 << 1000 << "1 час за 1 мин.";
        QTest::newRow("1") << 1 << 166 << "1 час за 10 с.";
        QTest::newRow("2") << 2 << 50 << "1 час за 3 с.";
        QTest::newRow("3") << 3 << 16 << "1 час за 1 с.";
        QTest::newRow("4") << 4 << 5 << "3 часа за 1 с.";
    }

    // Choosing a speed does four things at once: it stores the speed in the play, sets the timer,
    // moves the check mark and runs one tick. The clock window is opened first, so the tick can be
    // seen on its minutes label, from 01 to 02.
    void timeMenuSetsTheSpeed()
    {
        QFETCH(int, entry);
        QFETCH(int, interval);
        QFETCH(QString, caption);
        MainWindowFixture f;
        // The caption as read; its Alt letter is marked with "&".
        QCOMPARE(f.window.mnt[entry]->text().remove(QLatin1Char('&')), caption);
        f.window.mnClock->trigger();
        QCOMPARE(f.window.loadedClockWindow()->Label2->text(), QStringLiteral("01"));
        f.window.mnt[entry]->trigger();
        QCOMPARE(int(f.game.play.TimeSpeed), entry);
        QCOMPARE(f.window.Timer1->interval(), interval);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f.window.mnt[i]->isChecked(), i == entry);
        QCOMPARE(int(f.game.play.Time.GameMinute), 2); // one tick at once
        QCOMPARE(f.window.loadedClockWindow()->Label2->text(), QStringLiteral("02"));
    }

    // Choosing the speed that is already set still adds its minute: 08:01 plus three choices is
    // 08:04. The odd number matters for the mark, because a checkable action outside an exclusive
    // group toggles with each trigger and would end up unchecked.
    void choosingTheCheckedSpeedThriceAddsThreeMinutes()
    {
        MainWindowFixture f;
        for (int i = 0; i < 3; ++i)
            f.window.mnt[2]->trigger();
        QCOMPARE(int(f.game.play.Time.GameMinute), 4);
        QCOMPARE(int(f.game.play.Time.GameHour), 8);
        QCOMPARE(int(f.game.play.TimeSpeed), 2);
        QCOMPARE(f.game.play.Money, 1000);
        QVERIFY(f.window.mnt[2]->isChecked());
        QCOMPARE(f.window.Timer1->interval(), 50);
    }

    void anyButtonOnThePictureBoxPopsUpTheTimeMenu_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    // The press alone opens the menu; no release is sent. Closing it without a choice must set no
    // speed, so the minute stays at 1 instead of moving on as timeMenuSetsTheSpeed expects after a
    // choice.
    void anyButtonOnThePictureBoxPopsUpTheTimeMenu()
    {
        QFETCH(Qt::MouseButton, button);
        MainWindowFixture f;
        QTest::mousePress(f.window.Picture1, button, {}, QPoint(30, 40));
        QTRY_VERIFY(f.window.mnVel->isVisible());
        f.window.mnVel->close();
        QCOMPARE(int(f.game.play.Time.GameMinute), 1);
    }

    // Steps the clock over each boundary in turn: minute to hour, day, end of February and end of
    // year. Every step starts one minute before the boundary, so a single tick has to carry
    // through all the units above it.
    void clockTextsRollWithTheirUnits()
    {
        MainWindowFixture f;
        f.window.mnClock->trigger();
        frmClock* clock = f.window.loadedClockWindow();
        // From 08:01, 58 ticks lead to 08:59.
        for (int i = 0; i < 58; ++i)
            f.window.clockTick();
        QCOMPARE(clock->Label2->text(), QStringLiteral("59"));
        // Written into the play without telling the window; the tick that turns the hour brings
        // the new amount into the money row.
        f.game.play.Money = -250;
        f.window.clockTick(); // 09:00
        QCOMPARE(clock->Label4->text(), QStringLiteral(" 9:"));
        QCOMPARE(clock->Label2->text(), QStringLiteral("00"));
        QCOMPARE(f.window.List5->item(1)->text(), QStringLiteral("$-250"));
        QCOMPARE(clock->Label1->text(), QStringLiteral("Воскресенье"));

        // Sunday, 7, must wrap to Monday, 1, while the date simply goes on from 2 to 3 January.
        f.setTime(1, 2, 23, 59, 7);
        f.window.clockTick();
        QCOMPARE(clock->Label1->text(), QStringLiteral("Понедельник"));
        QCOMPARE(clock->Label3->text(), QStringLiteral(" 3 января 2002 г."));
        QCOMPARE(clock->Label4->text(), QStringLiteral(" 0:"));
        QCOMPARE(f.window.List5->item(3)->text(), QStringLiteral("3.01.2002"));

        // The year is still 2002, which is no leap year, so 28 February is followed by 1 March.
        f.setTime(2, 28, 23, 59, 4);
        f.window.clockTick();
        QCOMPARE(f.window.List5->item(3)->text(), QStringLiteral("1.03.2002"));
        QCOMPARE(clock->Label3->text(), QStringLiteral(" 1 марта 2002 г."));

        // The last minute of the year carries through every unit: minute, hour, day, month and
        // year, with the weekday going from 2 to 3.
        f.setTime(12, 31, 23, 59, 2);
        f.window.clockTick();
        QCOMPARE(f.window.List5->item(3)->text(), QStringLiteral("1.01.2003"));
        QCOMPARE(clock->Label3->text(), QStringLiteral(" 1 января 2003 г."));
        QCOMPARE(clock->Label1->text(), QStringLiteral("Среда"));
    }

    // Closed, the window is gone; shown again later, it has the time then.
    void closedClockWindowComesBackWithTheCurrentTime()
    {
        MainWindowFixture f;
        f.window.mnClock->trigger();
        // A QPointer turns null when its object is deleted, so the test can tell a destroyed
        // window from one that is merely hidden.
        QPointer<frmClock> shown = f.window.loadedClockWindow();
        QVERIFY(shown->isVisible());
        shown->close();
        // The deletion may come only after close() has returned, so the test lets the event loop
        // run until it has happened.
        QTRY_VERIFY(shown.isNull());
        f.setTime(1, 5, 13, 29, 3);
        // A tick with no clock window must neither reach for the deleted one nor build a new one;
        // it only moves the time on, from 13:29 to 13:30.
        f.window.clockTick();
        QVERIFY(f.window.loadedClockWindow() == nullptr);
        f.window.mnClock->trigger();
        frmClock* again = f.window.loadedClockWindow();
        QVERIFY(again && again->isVisible());
        QCOMPARE(again->Label1->text(), QStringLiteral("Среда"));
        QCOMPARE(again->Label4->text(), QStringLiteral(" 13:"));
        QCOMPARE(again->Label2->text(), QStringLiteral("30"));
        QCOMPARE(again->Label3->text(), QStringLiteral(" 5 января 2002 г."));
        // The hour ends where the minutes begin.
        QCOMPARE(again->Label4->geometry().right() + 1, twipsRect(1725, 0, 0, 0).left());
    }

    // The pick is the random number times the count, rounded down: 0.5 x 5 = 2.5 gives index 2 and
    // 0.9999 x 5 = 4.9995 gives index 4, so the last sound can be reached and never passed. With
    // no sounds the player is still called once.
    void clockPicturePlaysARandomListedSound_data()
    {
        QTest::addColumn<int>("sounds");
        QTest::addColumn<float>("random");
        QTest::addColumn<QString>("played");
        QTest::newRow("none passes the empty name") << 0 << 0.7f << "";
        QTest::newRow("one") << 1 << 0.99f << "sound0.wav";
        QTest::newRow("many, lowest") << 5 << 0.0f << "sound0.wav";
        QTest::newRow("many, middle") << 5 << 0.5f << "sound2.wav";
        QTest::newRow("many, highest") << 5 << 0.9999f << "sound4.wav";
    }

    // Builds the clock window by itself, without a main window, so that the catalogue can hold a
    // chosen number of sounds.
    void clockPicturePlaysARandomListedSound()
    {
        QFETCH(int, sounds);
        QFETCH(float, random);
        QFETCH(QString, played);
        test::StartedGame game(sounds);
        // The listing's order is the system's; name the files by slot for the test.
        for (int i = 0; i < sounds; ++i)
            game.catalogue.SoundFiles[i] = "sound" + std::to_string(i) + ".wav";
        // A copy, to show afterwards that the click only reads the list and does not reorder or
        // change it.
        const auto before = game.catalogue.SoundFiles;
        game.fakes.random.numbers = {random};
        frmClock clock(game.catalogue, game.play, game.fakes.services, nullptr);
        clock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
        // Through the window, as the player clicks: beside the picture on the
        // date, then at the picture's centre (Image1 is 360, 1500, 480 x 240 twips).
        test::clickAt(&clock, QPoint(100, 108));
        QVERIFY(game.fakes.sounds.played.isEmpty());
        test::clickAt(&clock, QPoint(40, 108));
        QCOMPARE(game.fakes.sounds.played, QStringList{played});
        // A click draws the next number from the running sequence and does not restart it.
        QCOMPARE(game.fakes.random.reseeds, 0);
        QVERIFY(std::equal(before.begin(), before.end(), game.catalogue.SoundFiles.begin()));
    }

    // Every pixel of the 32 x 16 picture plays, its top rows under the hour too.
    void wholeLoudspeakerPlays_data()
    {
        QTest::addColumn<QPoint>("at");
        // The picture starts at (24, 100) and is 32 x 16 pixels, so its last column is 24 + 32 - 1
        // = 55 and its last row 100 + 16 - 1 = 115.
        QTest::newRow("top left") << QPoint(24, 100);
        QTest::newRow("top right") << QPoint(55, 100);
        QTest::newRow("under the hour's label") << QPoint(40, 104);
        QTest::newRow("bottom right") << QPoint(55, 115);
    }

    // Clicks go through the window, so whichever widget lies on top at that point receives them.
    // The hour's label overlaps the picture's top rows and must not swallow a click there. Only
    // the number of sounds counts here; which one is played is checked above.
    void wholeLoudspeakerPlays()
    {
        QFETCH(QPoint, at);
        MainWindowFixture f;
        f.window.mnClock->trigger();
        frmClock* clock = f.window.loadedClockWindow();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        test::clickAt(clock, at);
        QCOMPARE(f.game.fakes.sounds.played.size(), 1);
    }

    void clockWindowLooksAsLaidOut()
    {
        MainWindowFixture f;
        f.window.mnClock->trigger();
        frmClock* clock = f.window.loadedClockWindow();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        QCOMPARE(clock->windowHandle()->title(), QStringLiteral("Часы"));
        // The size of the client area, without the frame and title bar that the window system
        // adds.
        QCOMPARE(clock->size(), QSize(193, 138));
        // The window's back colour (&H00404040&) outside the dial, the dial's (&H00A0A0A0&) inside.
        const QImage shown = clock->grab().toImage();
        QCOMPARE(shown.pixelColor(3, 3), QColor(0x40, 0x40, 0x40));
        QCOMPARE(shown.pixelColor(15, 60), QColor(0xA0, 0xA0, 0xA0));

        struct Expected {
            QLabel* label;
            Qt::Alignment horizontal;
            int pixelSize;
        };
        const Expected labels[] = {
            {clock->Label1, Qt::AlignLeft, 11},  // weekday
            {clock->Label4, Qt::AlignRight, 48}, // hour
            {clock->Label2, Qt::AlignRight, 48}, // minutes
            {clock->Label3, Qt::AlignRight, 11}, // long date
        };
        for (const Expected& e : labels) {
            // The mask drops the vertical flags, so only the horizontal side is compared.
            QCOMPARE(e.label->alignment() & Qt::AlignHorizontal_Mask, e.horizontal);
            QCOMPARE(e.label->font().pixelSize(), e.pixelSize);
        }
        // Right-aligned labels end at their layout's right edge: hour at 1725
        // twips (where the minutes begin), minutes at 2595, the date at 2625.
        QCOMPARE(clock->Label4->geometry().right() + 1, 115);
        // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge:
        // 2595 / 15 = 173.
        QCOMPARE(clock->Label2->geometry().right() + 1, 173);
        QCOMPARE(clock->Label3->geometry().right() + 1, 175);
        QCOMPARE(clock->Label1->geometry().left(), 24);
    }

    // Reads the colours from rendered pixels at spots without text or controls, so a style that
    // paints over the set colour is noticed too.
    void mainWindowColoursAsLaidOut()
    {
        MainWindowFixture f;
        // Frames &H00C0C0C0& at a bare spot inside; Picture1 &H00808080&.
        QCOMPARE(shownColour(f.window.Frame3, QPoint(8, f.window.Frame3->height() - 6)), kGrey);
        QCOMPARE(shownColour(f.window.Frame1, QPoint(8, f.window.Frame1->height() - 6)), kGrey);
        QCOMPARE(shownColour(f.window.Picture1, QPoint(100, 100)), QColor(0x80, 0x80, 0x80));
        // The left list of a pair is grey, its partner white.
        const QImage values = f.window.List1[1]->viewport()->grab().toImage();
        // Close to the bottom right corner, clear of the texts, so the back colour shows. List1[1]
        // holds the names of the components and List1[0] the models fitted.
        QCOMPARE(values.pixelColor(values.width() - 3, values.height() - 2), kGrey);
        const QImage labels = f.window.List1[0]->viewport()->grab().toImage();
        QCOMPARE(labels.pixelColor(labels.width() - 3, labels.height() - 2), QColor(Qt::white));
    }

    // The 200-pixel tile repeats from the top left corner, cut at the window's edges.
    void backgroundIsTheTileRepeated()
    {
        MainWindowFixture f;
        const QImage tile(QStringLiteral(":/pictures/tile.png"));
        // The modulo below relies on this size.
        QCOMPARE(tile.size(), QSize(200, 200));
        const QImage shown = f.surface()->grab().toImage();
        QCOMPARE(shown.size(), QSize(640, 512));
        // Bare spots: left of the frames, between them, and the bottom right corner.
        const QPoint spots[] = {{3, 3}, {5, 250}, {270, 100}, {270, 420}, {630, 505}, {632, 300}, {410, 188}};
        for (const QPoint& at : spots) {
            // A control over the spot would hide the background, so a change of layout is reported
            // with the spot's coordinates instead of as a wrong colour.
            QVERIFY2(f.surface()->childAt(at) == nullptr, qPrintable(QString("%1,%2").arg(at.x()).arg(at.y())));
            QCOMPARE(shown.pixelColor(at), tile.pixelColor(at.x() % 200, at.y() % 200));
        }
        // A part painted alone lines up with the rest.
        QVERIFY(f.surface()->childAt(QPoint(271, 199)) == nullptr);
        // The part spans the seam between two tiles at y = 200. Its pixel (5, 5) is (271, 199) on
        // the surface, so it must equal (71, 199) of the tile. Painting that started the tile at
        // the part's own corner would show (5, 5) there.
        const QImage again = f.surface()->grab(QRect(266, 194, 10, 10)).toImage();
        QCOMPARE(again.pixelColor(5, 5), tile.pixelColor(71, 199));
    }

    // The scripted answer stands in for the player, so no message box opens and the click returns
    // at once. The test then checks the question's wording, buttons and icon, and that No leaves
    // the money and the time alone.
    void lotteryQuestionAnsweredNoChangesNothing()
    {
        MainWindowFixture f;
        f.game.fakes.messages.answers = {kMessageNo};
        const PlayState before = f.game.play;
        QTest::mouseClick(f.window.Command6, Qt::LeftButton);
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        const test::ShownMessage& asked = f.game.fakes.messages.shown.front();
        QCOMPARE(asked.text, QStringLiteral("Купите лотерейный билет за $1 ?"));
        QCOMPARE(asked.title, QStringLiteral("Востал"));
        QCOMPARE(asked.buttons, MessageButtons::YesNo);
        QCOMPARE(asked.icon, MessageIcon::Question);
        QCOMPARE(f.game.play.Money, before.Money);
        QCOMPARE(f.game.play.Time.GameMinute, before.Time.GameMinute);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Yes opens the ticket modal while the clock runs on; the ticket changes nothing.
    void lotteryQuestionAnsweredYesOpensTheTicket()
    {
        MainWindowFixture f; // its fake clock stands still throughout
        f.game.fakes.messages.answers = {kMessageYes};
        f.game.fakes.random.numbers = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
        // A zero interval fires whenever the ticket's event loop is idle, so
        // the clock runs without the test waiting for real time.
        f.window.Timer1->start(0);
        const PlayState before = f.game.play;
        QString title;
        int minutesWhileOpen = 0;
        // Queued before the click because the click does not return while the ticket is open: its
        // modal event loop runs inside it. The checks on the open ticket therefore have to run
        // from that loop.
        QTimer::singleShot(0, this, [&] {
            auto* ticket = qobject_cast<frmLoto*>(QApplication::activeModalWidget());
            QVERIFY(ticket);
            title = ticket->windowHandle()->title();
            // Waiting here keeps the event loop turning, which is what lets the main window's
            // timer fire while the ticket is open.
            QTRY_VERIFY(f.game.play.Time.GameMinute != before.Time.GameMinute);
            minutesWhileOpen = f.game.play.Time.GameMinute - before.Time.GameMinute;
            // The click on Command6 returns only after the ticket has closed, so these two calls
            // have to bring that about.
            ticket->Label2_Click();
            ticket->Label3_Click();
        });
        QTest::mouseClick(f.window.Command6, Qt::LeftButton);
        // At a zero interval it would go on firing whenever events are processed.
        f.window.Timer1->stop();
        QCOMPARE(title, QStringLiteral("Национальная лотерея 6 из 39"));
        // The first expiry is one minute; the stopped test clock owes no more.
        QCOMPARE(minutesWhileOpen, 1);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(f.game.play.Money, before.Money);
        QCOMPARE(int(f.game.play.TimeSpeed), int(before.TimeSpeed));
    }

    // Each speed runs its number of game minutes in a second of the clock,
    // however the expiries fall within it.
    void chosenSpeedPacesTheClock_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("minutesPerSecond");
        // The counts are 1000 ms divided by the intervals of timeMenuSetsTheSpeed, rounded down to
        // whole minutes: 1000 / 166 gives 6 and 1000 / 16 gives 62.
        QTest::newRow("1 час за 1 мин.") << 0 << 1;
        QTest::newRow("1 час за 10 с.") << 1 << 6;
        QTest::newRow("1 час за 3 с.") << 2 << 20;
        QTest::newRow("1 час за 1 с.") << 3 << 62;
        QTest::newRow("3 часа за 1 с.") << 4 << 200;
    }

    // Plays one second in steps of 1 ms on the fake clock and calls the timer's handler at each
    // step. Most of the 1000 calls must add nothing: the minutes follow the time that has passed
    // and not the number of expiries.
    void chosenSpeedPacesTheClock()
    {
        QFETCH(int, entry);
        QFETCH(int, minutesPerSecond);
        MainWindowFixture f;
        test::FakeClock& clock = f.game.fakes.clock;
        f.window.mnt[entry]->trigger(); // and its one minute at once
        // Minutes since midnight, so turning the hour does not upset the difference. Even the
        // fastest speed stays within the day: 200 minutes after 08:02 is 11:22.
        const auto minutes = [&] { return f.game.play.Time.GameHour * 60 + f.game.play.Time.GameMinute; };
        const int start = minutes();
        for (int ms = 0; ms < 1000; ++ms) {
            clock.advance(1);
            f.window.Timer1_Timer();
        }
        QCOMPARE(minutes() - start, minutesPerSecond);
    }

    // However long the window waits for its event loop, the first expiry is one minute.
    void aLateStartOwesNoMinutes()
    {
        MainWindowFixture f;
        test::FakeClock& clock = f.game.fakes.clock;
        f.window.mnt[2]->trigger(); // 08:02
        clock.advance(300);
        f.window.Timer1_Timer();
        QCOMPARE(int(f.game.play.Time.GameMinute), 3);
        clock.advance(49);
        f.window.Timer1_Timer();
        QCOMPARE(int(f.game.play.Time.GameMinute), 3);
        clock.advance(1);
        f.window.Timer1_Timer();
        QCOMPARE(int(f.game.play.Time.GameMinute), 4);
    }

    // Opened from the menu, the clock window has the keyboard at once, on its
    // loudspeaker, which a screen reader hears as a named button. Opened by the
    // mouse, it shows no focus mark until a key is used; opened by keys, the
    // mark shows at once.
    void clockWindowTakesTheFocusOnItsLoudspeaker_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("clicked in the time menu") << false;
        QTest::newRow("chosen with the Menu key and its letter") << true;
    }

    // Both ways of opening lead to the same focus and the same accessible names; only the visible
    // focus mark differs.
    void clockWindowTakesTheFocusOnItsLoudspeaker()
    {
        QFETCH(bool, byKeys);
        MainWindowFixture f;
        f.window.activateWindow();
        // The main window has to be active first, or the Menu key would not reach it as it does
        // for a player.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        if (byKeys) {
            QTest::keyClick(f.window.windowHandle(), Qt::Key_Menu);
            QTRY_VERIFY(f.window.mnVel->isVisible());
            // The letter goes to the main window, and Qt passes keys on to the open popup menu.
            // Press and release are sent by hand so that the test can give the Cyrillic text
            // itself, which keyClick would have to derive from the key code.
            for (const auto kind : {QTest::Press, QTest::Release}) // "П", the entry's letter
                QTest::sendKeyEvent(kind, f.window.windowHandle(), Qt::Key(0x41F), QStringLiteral("п"), {});
        } else {
            QTest::mousePress(f.window.Picture1, Qt::LeftButton, {}, QPoint(30, 40));
            QTRY_VERIFY(f.window.mnVel->isVisible());
            // actionGeometry() is in the menu's own coordinates, which are those mouseClick
            // expects.
            QTest::mouseClick(f.window.mnVel, Qt::LeftButton, {},
                              f.window.mnVel->actionGeometry(f.window.mnClock).center());
        }
        frmClock* clock = f.window.loadedClockWindow();
        QVERIFY(clock);
        QVERIFY(becomesFocusWindow(clock));
        // The cast gives both sides the same type, as QCOMPARE needs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(clock->Image1));
        QCOMPARE(clock->Image1->showsFocus(), byKeys);

        QAccessibleInterface* speaker = QAccessible::queryAccessibleInterface(clock->Image1);
        QCOMPARE(speaker->role(), QAccessible::Button);
        QCOMPARE(speaker->text(QAccessible::Name), QStringLiteral("Динамик"));
        QCOMPARE(speaker->text(QAccessible::Description), QStringLiteral("Сыграть случайный системный звук"));
        QVERIFY(speaker->state().focusable);
        QVERIFY(speaker->state().focused);
        // A screen reader that starts from the window must be led to the same loudspeaker.
        QCOMPARE(QAccessible::queryAccessibleInterface(clock)->focusChild()->object(), clock->Image1);
    }

    // Space and both Enter keys play. The keypad's Enter carries the keypad modifier, which must
    // not count as a held modifier key, while Ctrl with Return must do nothing.
    void loudspeakerPlaysByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("plays");
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("ctrl+return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }

    // Sends the key to the window and not to the loudspeaker, so the test also relies on the
    // loudspeaker having the focus from the start. No key in the table may close the window.
    void loudspeakerPlaysByKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, plays);
        MainWindowFixture f;
        // The only number the draw needs: 0.5 x 3 = 1.5, which rounds down to index 1.
        f.game.fakes.random.numbers = {0.5f};
        f.window.mnClock->trigger();
        frmClock* clock = f.window.loadedClockWindow();
        QVERIFY(becomesFocusWindow(clock));

        QTest::keyClick(clock->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // Three files in the fixture's Media folder: 0.5 picks the second.
        QCOMPARE(f.game.fakes.sounds.played.size(), plays);
        if (plays)
            QCOMPARE(f.game.fakes.sounds.played.front(), QString::fromStdString(f.game.catalogue.SoundFiles[1]));
        QVERIFY(clock->isVisible());
    }

    // Escape must close and destroy the clock window without playing a sound and without touching
    // the main window.
    void escapeClosesTheClockWindow()
    {
        MainWindowFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.window.mnClock->trigger();
        QPointer<frmClock> clock = f.window.loadedClockWindow();
        QVERIFY(becomesFocusWindow(clock));

        QTest::keyClick(clock->windowHandle(), Qt::Key_Escape);

        // Closed and unloaded, as by its close box.
        QVERIFY(clock.isNull() || !clock->isVisible());
        // Objects passed to deleteLater() wait for a deferred-delete event; sending it here makes
        // the deletion happen now, without waiting for an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(clock.isNull());
        QVERIFY(f.game.fakes.sounds.played.isEmpty());
        QVERIFY(f.window.isVisible());
    }

    // Return presses the main window's focused button as Space does, once per press.
    void returnPressesTheFocusedButton()
    {
        MainWindowFixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        f.window.Command6->setFocus(Qt::TabFocusReason);

        QTest::keyClick(f.window.windowHandle(), Qt::Key_Return);
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.game.fakes.messages.shown[0].text, QStringLiteral("Купите лотерейный билет за $1 ?"));
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Space);
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(2));
    }

    // Leaving from the menu has to take the clock window along, or it would stay on screen alone.
    void exitClosesEveryWindow()
    {
        MainWindowFixture f;
        f.window.mnClock->trigger();
        QPointer<frmClock> clock = f.window.loadedClockWindow();
        QVERIFY(clock->isVisible());
        f.window.mnExit->trigger();
        QVERIFY(!f.window.isVisible());
        // The main window is hidden as soon as the action returns, but the clock window may need
        // the event loop to go. Deleted or hidden will both do.
        QTRY_VERIFY(clock.isNull() || !clock->isVisible());
    }
};

// Makes the application object and runs the private slots. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFrmComp)
#include "test_frmComp.moc"
