// sound_latency [CLICKS]: the time from a click to its first sample, and the
// memory the sound module costs, for the game's module and, for comparison, one
// done with Qt Multimedia's QSoundEffect. Starts a PulseAudio server of its own
// with a null sink (rewinding, as a card's sink does, and held at 10 ms of
// latency) and records its monitor;
// each module is loaded by a fresh sound_click process, as the game loads it at
// the first click. The latency runs to the arrival at the monitor of the 5 ms
// piece holding the first sample, so it includes up to one piece of recording.

#include "support/sound_server.h"
#include "support/wav_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace vostal::test;

namespace {

struct Run {
    std::vector<double> latenciesMs; // per click; negative if its sound never arrived
    QStringList report;              // the click program's memory and return times
};

// The first piece after each click holding a sound sample.
std::vector<double> latencies(const std::vector<long long>& clicks, const MonitorRecorder& recorder)
{
    const std::vector<std::int16_t> samples = recorder.samples();
    const std::vector<MonitorRecorder::Arrival> arrivals = recorder.arrivals();
    std::vector<double> result;
    for (const long long click : clicks) {
        const MonitorRecorder::Clock::time_point at{std::chrono::nanoseconds(click)};
        double latency = -1;
        std::size_t begin = 0;
        for (const MonitorRecorder::Arrival& piece : arrivals) {
            if (piece.at >= at && std::any_of(samples.begin() + long(begin), samples.begin() + long(piece.end),
                                              [](std::int16_t s) { return s != 0; })) {
                latency = std::chrono::duration<double, std::milli>(piece.at - at).count();
                break;
            }
            begin = piece.end;
        }
        result.push_back(latency);
    }
    return result;
}

Run run(const QString& module, const QString& file, int clicks, const QByteArray& server,
        const MonitorRecorder& recorder)
{
    QProcess clicker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server));
    clicker.setProcessEnvironment(env);
    clicker.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sound_click"),
                  {module, file, QString::number(clicks)});
    clicker.waitForFinished(-1);
    Run result;
    std::vector<long long> clickTimes;
    for (const QByteArray& line : clicker.readAllStandardOutput().split('\n')) {
        if (line.startsWith("click "))
            clickTimes.push_back(line.mid(6).toLongLong());
        else if (!line.isEmpty())
            result.report << QString::fromLocal8Bit(line);
    }
    const QByteArray errors = clicker.readAllStandardError();
    if (!errors.isEmpty())
        result.report << QStringLiteral("stderr: ") + QString::fromLocal8Bit(errors).trimmed();
    result.latenciesMs = latencies(clickTimes, recorder);
    return result;
}

void print(const char* name, const Run& r)
{
    std::printf("%s\n", name);
    if (r.latenciesMs.empty()) {
        std::printf("  no clicks made\n");
        return;
    }
    std::printf("  first click to first sample: %.1f ms\n", r.latenciesMs.front());
    std::vector<double> later(r.latenciesMs.begin() + 1, r.latenciesMs.end());
    const long silent = std::count_if(later.begin(), later.end(), [](double l) { return l < 0; });
    later.erase(std::remove_if(later.begin(), later.end(), [](double l) { return l < 0; }), later.end());
    std::sort(later.begin(), later.end());
    if (!later.empty())
        std::printf("  later clicks (%zu): min %.1f, median %.1f, max %.1f ms\n", later.size(), later.front(),
                    later[later.size() / 2], later.back());
    if (silent)
        std::printf("  later clicks that played nothing: %ld\n", silent);
    for (const QString& line : r.report)
        if (!line.startsWith(QStringLiteral("returned")))
            std::printf("  memory %s\n", qPrintable(line));
    long long slowest = 0;
    for (const QString& line : r.report)
        if (line.startsWith(QStringLiteral("returned")))
            slowest = std::max(slowest, line.section(QLatin1Char(' '), 1, 1).toLongLong());
    std::printf("  slowest return of the play call: %lld us\n", slowest);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bool counted = true;
    const int clicks = argc > 1 ? QByteArray(argv[1]).toInt(&counted) : 10;
    if (argc > 2 || !counted || clicks < 1) {
        std::fprintf(stderr, "Usage: sound_latency [CLICKS]\n"
                             "Plays CLICKS (10 unless given) short sounds through the game's sound module to a\n"
                             "PulseAudio null sink of its own and prints the time from each click to its first\n"
                             "sample, and the module's memory.\n");
        return 2;
    }
    QTemporaryDir folder;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    SoundServer server(folder.path());
    server.allowRewinds();
    if (const QString why = server.start(); !why.isEmpty()) {
        std::fprintf(stderr, "No sound server: %s\n", qPrintable(why));
        return 1;
    }
    MonitorRecorder recorder;
    if (!recorder.start(server.address(), true)) {
        std::fprintf(stderr, "Cannot record the null sink's monitor\n");
        return 1;
    }
    // An idle null sink has rendered up to 2 s of silence ahead, of which a new
    // stream can rewind only its own latency: let that run out first.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const QString file = QDir(folder.path()).filePath(QStringLiteral("tone.wav"));
    QFile tone(file);
    if (!tone.open(QIODevice::WriteOnly) || tone.write(wav({}, levelSamples(13230, 2, 1234))) < 0)
        return 1;
    tone.close();

    std::printf("%d clicks of a 0.3 s 16-bit stereo sound at 44100 Hz, each after the last has ended\n", clicks);
    print("libvostal-sound.so (libpulse-simple, own thread):",
          run(QStringLiteral(VOSTAL_SOUND_MODULE_FILE), file, clicks, server.address(), recorder));
#ifdef VOSTAL_QT_SOUND_MODULE_FILE
    print("Qt Multimedia QSoundEffect, one reused per file (comparison):",
          run(QStringLiteral(VOSTAL_QT_SOUND_MODULE_FILE), file, clicks, server.address(), recorder));
#endif
    return 0;
}
