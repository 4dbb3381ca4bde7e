// The long random play: 100,000 seeded actions in the real shop and main
// window, checking the game's invariants after each; prints actions per second.
//
//   build/bench/random_play [actions] [seed]     (default 100000 and 1)

#include "support/random_play.h"
#include "bench_game.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

// Builds the game on a seeded generator, then steps a player through it until a step returns a
// non-empty fault text, which ends the program with 1, or until the requested number of steps is
// done.
int main(int argc, char* argv[])
{
    // Has to come before the QApplication, whose constructor picks the platform plugin.
    vostal::bench::preferOffscreen();
    QApplication app(argc, argv);
    vostal::ui::setUpApplication(app);
    const long actions = argc > 1 ? std::atol(argv[1]) : 100000;
    // The cast wraps modulo 2^32, so a seed of -1 runs, and is printed, as 4294967295.
    const auto seed = static_cast<uint32_t>(argc > 2 ? std::atol(argv[2]) : 1);

    vostal::test::SeededRandom random(seed);
    vostal::bench::BenchGame game(random);
    if (!game.start())
        return 1;
    game.window->show();
    const vostal::PlayState& play = game.play;

    // The player gets the same seed as the game's generator, so the one number in the failure
    // message identifies both.
    vostal::test::RandomPlayer player(game.catalogue, game.play, *game.window, seed);
    QElapsedTimer clock;
    // Started after set-up, so the rate covers the steps alone.
    clock.start();
    for (long i = 0; i < actions; ++i) {
        const std::string fault = player.step();
        if (!fault.empty()) {
            // i counts from 0: "action 5" is the sixth step, after five without a fault.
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
    // GameYear counts from 2000, so 2 prints as 2002.
    std::printf("at the end: $%d, %d.%02d.%d\n", play.Money, play.Time.GameDay, play.Time.GameMonth,
                2000 + play.Time.GameYear);
    return 0;
}
