// The long random play: 100,000 seeded actions in the real shop and main
// window, checking the game's invariants after each; prints actions per second.
//
//   build/bench/random_play [actions] [seed]     (default 100000 and 1)

#include "../tests/support/random_play.h"
#include "core/startup.h"
#include "ui/services/application.h"
#include "ui/services/message_boxes.h"
#include "ui/services/qt_system_access.h"
#include "ui/services/sound_player.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vostal::ui::setUpApplication(app);
    const long actions = argc > 1 ? std::atol(argv[1]) : 100000;
    const auto seed = static_cast<uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);

    vostal::ui::QtSystemAccess system(QStringLiteral(VOSTAL_SOURCE_DIR "/data"));
    vostal::GameState state;
    if (const auto error = vostal::Main(state, system)) {
        std::fprintf(stderr, "%s\n", error->message().c_str());
        return 1;
    }
    vostal::ui::QtMessageBoxes messages;
    vostal::test::SeededRandom random(seed);
    vostal::ui::QtSoundPlayer sounds(QString{}, QString{});
    vostal::ui::Services services{messages, random, sounds};
    vostal::ui::frmComp window(state, services);
    window.Timer1->stop();
    window.show();

    vostal::test::RandomPlayer player(state, services, window, seed);
    QElapsedTimer clock;
    clock.start();
    for (long i = 0; i < actions; ++i) {
        const std::string fault = player.step();
        if (!fault.empty()) {
            std::printf("FAILED at action %ld (seed %u): %s\n", i, seed, fault.c_str());
            return 1;
        }
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const auto& c = player.counts();
    std::printf("%ld actions (seed %u) in %.1f s: %.0f actions/s, invariants held after every one\n", c.actions, seed,
                seconds, static_cast<double>(c.actions) / seconds);
    std::printf("presses %ld, row clicks %ld, tab switches %ld, shop openings %ld, game minutes %ld\n", c.presses,
                c.rowClicks, c.tabSwitches, c.reopenings, c.ticks);
    std::printf("at the end: $%d, %d.%02d.%d\n", state.Money, state.Time.GameDay, state.Time.GameMonth,
                2000 + state.Time.GameYear);
    return 0;
}
