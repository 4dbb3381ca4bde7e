// The game's look whatever the desktop's platform theme: run once without one
// (the reference) and once under each theme installed (tests/ui/look_under_themes.sh).
// Each run shows the main window with its menus, the clock window, two shop
// pages and the lottery ticket, and for each window
//   - checks that every caption fits its control whole,
//   - writes (reference) or compares (theme) the font, colours and place of
//     every control and the picture of the whole window, pixel for pixel.
//
// VOSTAL_LOOK_DIR: where the runs keep their results; VOSTAL_LOOK_RUN: "reference"
// writes them, any other name compares with the reference's.

#include "support/shop.h"
#include "ui/lottery/frmLoto.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/widgets/tab_strip.h"
#include "ui/shop/frmUpgrade.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace vostal;
using namespace vostal::ui;

namespace {

QString lookDir()
{
    return qEnvironmentVariable("VOSTAL_LOOK_DIR");
}

QString runName()
{
    return qEnvironmentVariable("VOSTAL_LOOK_RUN");
}

bool isReference()
{
    return runName() == QLatin1String("reference");
}

QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// Font, colours and place of every control, one line each, in a fixed order.
QStringList lookOf(QWidget* window)
{
    QStringList lines;
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) && w != window)
            continue;
        const QPalette& p = w->palette();
        const QFont& f = w->font();
        lines << QStringLiteral("%1 %2 | %3 %4px w%5 sp%6 | %7 %8 %9 %10 %11 %12 | %13,%14 %15x%16")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), f.family())
                     .arg(f.pixelSize())
                     .arg(f.weight())
                     .arg(f.letterSpacing())
                     .arg(colourName(p.color(QPalette::Window)), colourName(p.color(QPalette::WindowText)),
                          colourName(p.color(QPalette::Button)), colourName(p.color(QPalette::ButtonText)),
                          colourName(p.color(QPalette::Base)), colourName(p.color(QPalette::Text)))
                     .arg(w->x())
                     .arg(w->y())
                     .arg(w->width())
                     .arg(w->height());
    }
    return lines;
}

// Captions whole: every button's, label's, frame's and list row's text fits.
void checkCaptionsWhole(QWidget* window)
{
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(
            needed + 4 <= button->width(),
            qPrintable(QStringLiteral("%1 (%2 of %3 pixels)").arg(button->text()).arg(needed).arg(button->width())));
    }
    for (auto* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap())
            continue;
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            const int needed = label->fontMetrics().horizontalAdvance(line);
            QVERIFY2(
                needed <= label->contentsRect().width(),
                qPrintable(
                    QStringLiteral("%1 (%2 of %3 pixels)").arg(line).arg(needed).arg(label->contentsRect().width())));
        }
    }
    for (auto* frame : window->findChildren<QGroupBox*>()) {
        if (!frame->isVisibleTo(window) || frame->title().isEmpty())
            continue;
        QVERIFY2(frame->fontMetrics().horizontalAdvance(frame->title()) + 8 <= frame->width(),
                 qPrintable(frame->title()));
    }
    for (auto* list : window->findChildren<QListWidget*>()) {
        if (!list->isVisibleTo(window))
            continue;
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = list->visualItemRect(list->item(i));
            const int needed = list->fontMetrics().horizontalAdvance(list->item(i)->text());
            QVERIFY2(needed <= row.width(), qPrintable(list->item(i)->text()));
            // Rows follow one another without overlapping.
            if (i > 0)
                QVERIFY2(row.top() > list->visualItemRect(list->item(i - 1)).top() + list->fontMetrics().ascent() / 2,
                         qPrintable(list->item(i)->text()));
        }
    }
}

void writeOrCompare(const QString& name, QWidget* window)
{
    // The pictures hold no focus mark: which control has the focus, and whether
    // the window system has made the window active yet, depend on timing without
    // a window manager, and the mark is the game's own drawing under any theme.
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QStringList look = lookOf(window);
    const QDir reference(QDir(lookDir()).filePath(QStringLiteral("reference")));
    const QDir here(QDir(lookDir()).filePath(runName()));
    QVERIFY(here.mkpath(QStringLiteral(".")));
    QVERIFY(shown.save(here.filePath(name + QStringLiteral(".png"))));
    {
        QFile text(here.filePath(name + QStringLiteral(".txt")));
        QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
        text.write(look.join(QLatin1Char('\n')).toUtf8());
    }
    if (isReference())
        return;

    QFile expectedText(reference.filePath(name + QStringLiteral(".txt")));
    QVERIFY2(expectedText.open(QIODevice::ReadOnly), "run the reference first");
    const QStringList expected = QString::fromUtf8(expectedText.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(look.size(), expected.size());
    for (int i = 0; i < look.size(); ++i)
        QCOMPARE(look[i], expected[i]);
    const QImage expectedImage =
        QImage(reference.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), expectedImage.size());
    // The first differing pixel tells where to look.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expectedImage.pixel(x, y))
                QFAIL(qPrintable(
                    QStringLiteral("%1: the picture differs from the reference at %2,%3").arg(name).arg(x).arg(y)));
        }
    }
}

// A saved game written at the given time.
void writeSave(const QString& path, const QDateTime& written)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("vostal\n");
    // Written out first: a write still in QFile's buffer would land at the close and
    // give the file the time of the close.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), written);
}

// Every window is pictured active, in the reference as under a theme: an
// inactive window may draw its selected rows in other colours.
bool shownActive(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

struct Game : test::ShopOverMainWindow {
    Game() { QVERIFY(shownActive(&window)); }
};

} // namespace

class TestLookUnderThemes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (lookDir().isEmpty() || runName().isEmpty())
            QSKIP("run by look_under_themes.sh, which sets VOSTAL_LOOK_DIR and VOSTAL_LOOK_RUN");
        setUpApplication(*qApp);
        // A platform theme puts its settings in place once the program runs.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        qInfo("platform theme: %s", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORMTHEME", "(none)")));
    }

    void mainWindow()
    {
        Game g;
        checkCaptionsWhole(&g.window);
        writeOrCompare(QStringLiteral("main"), &g.window);
    }

    void mainWindowMenus()
    {
        Game g;
        QTest::mouseClick(g.window.centralWidget(), Qt::LeftButton, {},
                          QPoint(4, g.window.centralWidget()->height() - 4));
        QTRY_VERIFY(g.window.menuBar()->isVisible());
        writeOrCompare(QStringLiteral("main-with-menus"), &g.window);
        for (QMenu* menu : {g.window.mnGame, g.window.mnVel}) {
            menu->popup(g.window.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            writeOrCompare(menu->objectName(), menu);
            menu->close();
        }
    }

    void clockWindow()
    {
        Game g;
        g.window.mnClock->trigger();
        frmClock* clock = g.window.loadedClockWindow();
        QVERIFY(shownActive(clock));
        checkCaptionsWhole(clock);
        writeOrCompare(QStringLiteral("clock"), clock);
    }

    void shopPages_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("monitors") << 1;
        QTest::newRow("motherboards") << 3;
        QTest::newRow("case") << 9;
    }

    void shopPages()
    {
        QFETCH(int, tab);
        Game g;
        frmUpgrade& shop = g.open();
        QVERIFY(shownActive(&shop));
        shop.TabStrip1->setSelectedTab(tab);
        shop.TabStrip1_Click();
        checkCaptionsWhole(&shop);
        writeOrCompare(QStringLiteral("shop-%1").arg(tab), &shop);
    }

    // F6 shows the game's own dialog under every theme: on screen as a Qt
    // window, in Russian, the newest save first and selected by nothing else.
    // The GTK theme's own chooser sorted by name, so Return loaded the oldest.
    void loadDialogIsTheGamesOwn()
    {
        QTemporaryDir folder;
        const QDateTime evening(QDate(2026, 12, 17), QTime(21, 5), Qt::UTC);
        writeSave(folder.filePath(QStringLiteral("a first game.vostal")), evening.addDays(-3));
        writeSave(folder.filePath(QStringLiteral("z last evening.vostal")), evening);
        writeSave(folder.filePath(QStringLiteral("m between.vostal")), evening.addDays(-1));
        QtFileDialogs dialogs;
        bool seen = false;
        QStringList names;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto close = qScopeGuard([dialog] { dialog->reject(); });
            // A platform's own dialog leaves the Qt one off screen.
            QVERIFY2(!dialog->testAttribute(Qt::WA_DontShowOnScreen), "a desktop's own dialog was shown");
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Загрузить игру"));
            auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(tree && tree->isVisible());
            QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 3);
            for (int row = 0; row < 3; ++row)
                names << tree->model()->index(row, 0, tree->rootIndex()).data().toString();
            seen = true;
        });
        dialogs.askOpenPath(nullptr, folder.path());
        QVERIFY(seen);
        QCOMPARE(names, (QStringList{"z last evening.vostal", "m between.vostal", "a first game.vostal"}));
    }

    // "Да" stands left of "Нет" under every theme, and the box looks the same
    // (the GTK theme put "Нет" first).
    void questionBoxSaysYesThenNo()
    {
        QtMessageBoxes boxes;
        QStringList leftToRight;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QList<QAbstractButton*> buttons = box->buttons();
            const auto pressNo = qScopeGuard([&] {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == QStringLiteral("Нет"))
                        button->click();
                }
            });
            QVERIFY(shownActive(box));
            std::sort(buttons.begin(), buttons.end(),
                      [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
            for (QAbstractButton* button : buttons)
                leftToRight << button->text();
            writeOrCompare(QStringLiteral("question"), box);
        });
        const int answer = boxes.show(nullptr, QStringLiteral("Купите лотерейный билет за $1 ?"), QString(),
                                      MessageButtons::YesNo, MessageIcon::Question);
        QCOMPARE(answer, kMessageNo);
        QCOMPARE(leftToRight, (QStringList{"Да", "Нет"}));
    }

    void lotteryTicket()
    {
        Game g;
        frmLoto ticket(g.game.fakes.services, &g.window);
        ticket.show();
        QVERIFY(shownActive(&ticket));
        checkCaptionsWhole(&ticket);
        writeOrCompare(QStringLiteral("ticket"), &ticket);
    }
};

QTEST_MAIN(TestLookUnderThemes)
#include "test_look_under_themes.moc"
