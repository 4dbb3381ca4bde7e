// Every picture the game draws, at the screen's density: run at scale 1 and again
// at scale 2 (QT_SCALE_FACTOR=2), where each must come from its @2x twin, shown
// pixel for pixel, never a smaller picture scaled up (blurred).

#include "support/main_window.h"
#include "ui/lottery/frmLoto.h"
#include "ui/main/frmComp.h"
#include "ui/platform/application.h"
#include "ui/widgets/controls.h"
#include "ui/platform/message_boxes.h"
#include "ui/shop/frmUpgrade.h"
#include "ui/widgets/tab_strip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vostal;
using namespace vostal::ui;

namespace {

using MainWindowFixture = test::ShownMainWindow;

// The picture's file at the screen's density: "name@2x.png" at scale 2.
QImage pictureFile(const QString& name, qreal ratio)
{
    const QString suffix = ratio > 1.5 ? QStringLiteral("@2x") : QString();
    return QImage(QStringLiteral(":/pictures/%1%2.png").arg(name, suffix)).convertToFormat(QImage::Format_RGB32);
}

// What a label shows, in the screen's own pixels.
QImage shownPixels(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void checkDensity(const QPixmap& pixmap, QSize logical, qreal ratio)
{
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.size(), logical * ratio);
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(*qApp); }

    void mainWindowPictures()
    {
        MainWindowFixture f;
        const qreal ratio = f.window.devicePixelRatioF();
        checkDensity(f.window.Image1->pixmap(), QSize(57, 68), ratio);
        checkDensity(f.window.Image2->pixmap(), QSize(200, 200), ratio);
        // The joystick as drawn, pixel for pixel.
        QCOMPARE(shownPixels(f.window.Image1), pictureFile(QStringLiteral("leisure"), ratio));
        // The tile at the surface's top left corner, pixel for pixel.
        const QImage surface = shownPixels(f.window.centralWidget());
        const QImage tile = pictureFile(QStringLiteral("tile"), ratio);
        const QPoint bare(int(3 * ratio), int(3 * ratio));
        QCOMPARE(surface.pixel(bare), tile.pixel(bare));
        QCOMPARE(surface.pixel(bare + QPoint(1, 0)), tile.pixel(bare + QPoint(1, 0)));
        // The window icon at 32 x 32, in the screen's pixels.
        const QPixmap icon = f.window.windowHandle()->icon().pixmap(QSize(32, 32), ratio);
        checkDensity(icon, QSize(32, 32), ratio);
        QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(ratio > 1.5 ? ":/pictures/icon@2x.png" : ":/pictures/icon.png")
                     .convertToFormat(QImage::Format_ARGB32));
    }

    void loudspeaker()
    {
        MainWindowFixture f;
        f.window.mnClock->trigger();
        frmClock* clock = f.window.loadedClockWindow();
        QVERIFY(QTest::qWaitForWindowExposed(clock));
        const qreal ratio = clock->devicePixelRatioF();
        LabelButton* speaker = clock->Image1;
        QVERIFY(speaker);
        checkDensity(speaker->pixmap(), QSize(32, 16), ratio);
        QCOMPARE(shownPixels(speaker), pictureFile(QStringLiteral("clock"), ratio));
    }

    // The shop is built anew at each opening: the second shows the SCSI card as
    // the first did, pixel for pixel, and both carry the game's window icon.
    void shopPictures()
    {
        MainWindowFixture f;
        f.game.play.ScsiOwned = true;
        for (int opening = 1; opening <= 2; ++opening) {
            frmUpgrade shop(f.game.catalogue, f.game.play, f.game.fakes.services, f.window);
            shop.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shop));
            shop.TabStrip1->setSelectedTab(2);
            shop.TabStrip1_Click();
            const qreal ratio = shop.devicePixelRatioF();
            checkDensity(shop.Image1->pixmap(), QSize(90, 96), ratio);
            QCOMPARE(shownPixels(shop.Image1), pictureFile(QStringLiteral("scsi"), ratio));
            const QPixmap icon = shop.windowHandle()->icon().pixmap(QSize(32, 32), ratio);
            checkDensity(icon, QSize(32, 32), ratio);
            QCOMPARE(icon.toImage().convertToFormat(QImage::Format_ARGB32),
                     QImage(ratio > 1.5 ? ":/pictures/icon@2x.png" : ":/pictures/icon.png")
                         .convertToFormat(QImage::Format_ARGB32));
        }
    }

    void messageBoxIcons_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("picture");
        QTest::newRow("question") << int(MessageIcon::Question) << "question";
        QTest::newRow("information") << int(MessageIcon::Information) << "information";
        QTest::newRow("critical") << int(MessageIcon::Critical) << "critical";
    }

    void messageBoxIcons()
    {
        QFETCH(int, icon);
        QFETCH(QString, picture);
        QtMessageBoxes boxes;
        QImage shown;
        qreal ratio = 0;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            ratio = box->devicePixelRatioF();
            const QPixmap pixmap = box->iconPixmap();
            checkDensity(pixmap, QSize(32, 32), ratio);
            shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            box->buttons().first()->click();
        });
        boxes.show(nullptr, QStringLiteral("Текст"), QString(), MessageButtons::Ok, MessageIcon(icon));
        const QString suffix = ratio > 1.5 ? QStringLiteral("@2x") : QString();
        QCOMPARE(shown, QImage(QStringLiteral(":/pictures/%1%2.png").arg(picture, suffix))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // The ticket's pen, its tip on the same spot of the screen at either scale:
    // X11 takes the hot spot in the picture's own pixels, so on the 64-pixel
    // twin it stands twice as far in (at (1, 29) it clicked above the tip).
    void penCursor()
    {
        MainWindowFixture f;
        frmLoto ticket(f.game.fakes.services, &f.window);
        ticket.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ticket));
        const qreal ratio = ticket.devicePixelRatioF();
        QWidget* grid = ticket.Frame1;
        QVERIFY(grid);
        const QCursor pen = grid->cursor();
        QCOMPARE(pen.shape(), Qt::BitmapCursor);
        checkDensity(pen.pixmap(), QSize(32, 32), ratio);
        QCOMPARE(pen.hotSpot(), ratio == 2 ? QPoint(2, 58) : QPoint(1, 29));
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
