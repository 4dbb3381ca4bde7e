// clock_rate: runs the real main window (offscreen) at each of the five game
// speeds and prints how many game minutes pass per real second against the rate
// the speed asks for, and the process's share of one core meanwhile.
//
//   clock_rate [seconds per speed, default 10]

#include "bench_game.h"
#include "core/game_clock.h"
#include "core/startup.h"
#include "ui/main/frmComp.h"
#include "ui/look/look.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/qt_system_access.h"
#include "ui/platform/system_random.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SilentPlayer final : public vostal::ui::SoundPlayer {
public:
    void playAsync(const std::string&) override {}
};

long long minutesSinceYear2000(const vostal::GameTime& t)
{
    long long days = 0;
    for (int year = 0; year < t.GameYear; ++year)
        for (int month = 1; month <= 12; ++month)
            days += vostal::DaysInMonth(uint8_t(month), uint8_t(year));
    for (int month = 1; month < t.GameMonth; ++month)
        days += vostal::DaysInMonth(uint8_t(month), t.GameYear);
    days += t.GameDay - 1;
    return (days * 24 + t.GameHour) * 60 + t.GameMinute;
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vostal::ui::applyGameLook(app);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    vostal::ui::QtSystemAccess system(QStringLiteral(VOSTAL_SOURCE_DIR "/data"));
    vostal::ui::QtMessageBoxes messages;
    vostal::ui::SystemRandom random;
    SilentPlayer sounds;
    vostal::bench::BenchFileDialogs files;
    vostal::ui::Services services{messages, random, sounds, files, vostal::ui::diskSaveFiles(), vostal::ui::systemClock()};
    vostal::GameCatalogue catalogue;
    vostal::PlayState play = vostal::openingPlay();
    if (const auto error = vostal::Main(catalogue, system)) {
        std::fprintf(stderr, "%s\n", error->message().c_str());
        return 1;
    }
    vostal::ui::frmComp window(catalogue, play, services);
    window.show();

    const double nominal[] = {1.0, 1000.0 / 166.0, 20.0, 62.5, 200.0};
    std::printf("%-16s %9s %12s %10s %8s\n", "speed", "interval", "minutes/s", "of nominal", "CPU");
    // The rate is taken between the first and the last minute that the timer
    // rolled in the window, so a window that ends between two ticks of a slow
    // speed does not count against it.
    long long firstMinute = 0, lastMinute = 0;
    qint64 firstNs = 0, lastNs = 0;
    QElapsedTimer wall;
    QObject::connect(window.Timer1, &QTimer::timeout, &window, [&] {
        const long long minute = minutesSinceYear2000(play.Time);
        if (minute == lastMinute)
            return;
        if (firstNs == 0) {
            firstMinute = minute;
            firstNs = wall.nsecsElapsed();
        }
        lastMinute = minute;
        lastNs = wall.nsecsElapsed();
    });

    for (int speed = 0; speed < 5; ++speed) {
        window.mnt[std::size_t(speed)]->trigger();
        firstNs = lastNs = 0;
        lastMinute = minutesSinceYear2000(play.Time);
        const double startCpu = processCpuSeconds();
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        const double span = double(lastNs - firstNs) / 1e9;
        const double rate = span > 0 ? double(lastMinute - firstMinute) / span : 0.0;
        const double cpu = (processCpuSeconds() - startCpu) / elapsed;
        std::printf("%-16s %7d ms %12.3f %10.4f %7.1f%%\n", window.mnt[std::size_t(speed)]->text().toUtf8().constData(),
                    window.Timer1->interval(), rate, rate / nominal[speed], cpu * 100.0);
        std::fflush(stdout);
    }
    return 0;
}
