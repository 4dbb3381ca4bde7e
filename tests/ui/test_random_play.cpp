// A few thousand seeded random actions in the shop and the main window; after
// each one the money is never negative and shows right on the main window, the
// owned lists match the owned flags, and every upgrade path shows one button.

#include "support/random_play.h"
#include "support/started_game.h"
#include "ui/platform/application.h"

#include <QApplication>
#include <QtTest>

using namespace vostal;

class TestRandomPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::setUpApplication(*qApp); }

    void invariantsHoldThroughRandomPlay_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2002") << 2002u;
        QTest::newRow("seed 65537") << 65537u;
    }

    void invariantsHoldThroughRandomPlay()
    {
        QFETCH(uint, seed);
        test::StartedGame game;
        test::SeededRandom random(seed);
        ui::Services services{game.fakes.messages, random,          game.fakes.sounds,
                              game.fakes.files,    game.fakes.disk, game.fakes.clock};
        ui::frmComp window(game.catalogue, game.play, services);
        window.Timer1->stop();
        window.show();
        test::RandomPlayer player(game.catalogue, game.play, window, seed);
        for (int i = 0; i < 1000; ++i) {
            const std::string fault = player.step();
            QVERIFY2(fault.empty(),
                     qPrintable(QStringLiteral("action %1: %2").arg(i).arg(QString::fromStdString(fault))));
        }
        // The play really reached the shop: it pressed, bought and reopened.
        const test::PlayCounts& counts = player.counts();
        QVERIFY(counts.presses > 100);
        QVERIFY(counts.rowClicks > 100);
        QVERIFY(counts.reopenings > 5);
        QVERIFY(counts.saveLoads > 5);
        QVERIFY(game.play.Money < 1000);
    }
};

QTEST_MAIN(TestRandomPlay)
#include "test_random_play.moc"
