// sound_click MODULE FILE CLICKS [PLAY_MS]: run by bench/sound_latency. Plays
// FILE CLICKS times through the sound module MODULE (opened at the first click,
// as the game does), each after the last has ended (or played PLAY_MS) and
// 300 ms of silence, printing when each click was made (steady clock, ns) and
// the process's memory before the module was opened and after the first sound
// (or while it plays, at PLAY_MS).

#include "sound/sound_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// Resident and proportional set sizes, in KiB.
QByteArray memory()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return "?";
    QByteArray rss, pss;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        if (line.startsWith("Rss:"))
            rss = line.mid(4).simplified();
        else if (line.startsWith("Pss:"))
            pss = line.mid(4).simplified();
    }
    return "rss " + rss + " pss " + pss;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: sound_click MODULE FILE CLICKS [PLAY_MS]\n");
        return 2;
    }
    const QByteArray file = QFile::encodeName(QString::fromLocal8Bit(argv[2]));
    const int clicks = QByteArray(argv[3]).toInt();
    const int playMs = argc == 5 ? QByteArray(argv[4]).toInt() : 5000;
    std::printf("before %s\n", memory().constData());
    QLibrary module(QString::fromLocal8Bit(argv[1]));
    vostal::ui::PlayWavFunction play = nullptr;
    vostal::ui::SoundBusyFunction busy = nullptr;
    for (int i = 0; i < clicks; ++i) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("click %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fflush(stdout);
        QElapsedTimer took;
        took.start();
        if (!play) {
            play = reinterpret_cast<vostal::ui::PlayWavFunction>(module.resolve(vostal::ui::kPlayWavSymbol));
            busy = reinterpret_cast<vostal::ui::SoundBusyFunction>(module.resolve(vostal::ui::kSoundBusySymbol));
            if (!play || !busy) {
                std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
                return 1;
            }
        }
        play(file.constData());
        std::printf("returned %lld us\n", static_cast<long long>(took.nsecsElapsed() / 1000));
        runEventsFor(50);
        QElapsedTimer playing;
        playing.start();
        while (busy() && playing.elapsed() < playMs)
            runEventsFor(10);
        if (i == 0)
            std::printf("after %s\n", memory().constData());
        runEventsFor(300);
    }
    return 0;
}
