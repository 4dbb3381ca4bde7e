// How long one autosave holds the window's thread, against a tick at the fastest
// speed (5 ms), and how long the write itself takes on the writer's thread: the
// data written, flushed to the disk, renamed, the folder flushed, the oldest
// deleted. Without its own thread the window would wait for all of that.
//
//   build/bench/autosave_hold [writes]     (default 200; the saves go to the
//                                          temporary folder, on its disk)
//
// Each write follows a purchase's worth of change (the money), as a player's
// action asks for it.

#include "bench_game.h"
#include "ui/saves/autosave_session.h"
#include "ui/platform/system_random.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Spread {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Spread spread(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

void print(const char* what, const Spread& s)
{
    std::printf("%-52s median %8.3f ms   99%% %8.3f ms   max %8.3f ms\n", what, s.median, s.p99, s.max);
}

// The window thread's own processor time: the work, without the waits a busy
// machine adds when it runs other threads.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::string loadAverage()
{
    char text[128] = "unknown\n";
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, file))
            std::snprintf(text, sizeof text, "unknown\n");
        std::fclose(file);
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    const int writes = argc > 1 ? std::atoi(argv[1]) : 200;
    if (writes < 1) {
        std::fputs("usage: autosave_hold [writes]\n", stderr);
        return 2;
    }
    vostal::bench::preferOffscreen();
    QApplication app(argc, argv);
    vostal::ui::SystemRandom random;
    vostal::bench::BenchGame game(random);
    if (!game.start())
        return 1;
    vostal::ui::AutosaveSession& saves = game.window->autosave();

    // The first write starts the writer's thread; a game pays that once.
    game.play.Money -= 1;
    QElapsedTimer first;
    first.start();
    saves.afterPlayerChange();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    saves.finishWrites();

    std::vector<double> held;
    std::vector<double> heldCpu;
    std::vector<double> written;
    QElapsedTimer clock;
    for (int i = 0; i < writes; ++i) {
        game.play.Money -= 1;
        const double cpuBefore = threadCpuMs();
        clock.start();
        saves.afterPlayerChange();
        held.push_back(double(clock.nsecsElapsed()) / 1e6);
        heldCpu.push_back(threadCpuMs() - cpuBefore);
        clock.start();
        saves.finishWrites();
        written.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("%d autosaves to %s\n", writes, qPrintable(saves.autosaveFile()));
    std::printf("the first autosave, which starts the writer's thread: %.3f ms\n", firstMs);
    print("window's thread held by one autosave", spread(held));
    print("  of which the thread's own processor time", spread(heldCpu));
    print("the write on the writer's thread, flushes included", spread(written));
    std::printf("one tick at the fastest speed: 5 ms; load average %s", loadAverage().c_str());
    std::fflush(stdout);
    return 0;
}
