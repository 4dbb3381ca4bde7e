// sound_latency [RUNS]: the time from a click to its first sample, and the
// memory the sound module adds while it plays, for a 1 s file and a 60 MB one
// side by side, for the game's module and, for comparison, one done with Qt
// Multimedia's QSoundEffect. Starts a sound server of its own (PipeWire's Pulse
// server or PulseAudio, whichever the machine has) with a null sink (on
// PulseAudio rewinding, as a card's sink does, and held at 10 ms of latency)
// and records its monitor. Each run is a fresh sound_click process loading the
// module at its click, as the game does at its first, and letting the sound
// play 1 s. The latency runs to the arrival at the monitor of the piece holding
// the first sample, so it includes up to one piece of recording.

#include "support/sound_server.h"
#include "support/wav_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
                  {module, file, QString::number(clicks), QStringLiteral("1000")});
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

// Resident set size in KiB from a "before rss N kB pss M kB" line.
long long rssOf(const QStringList& report, const char* which)
{
    for (const QString& line : report)
        if (line.startsWith(QLatin1String(which)))
            return line.section(QLatin1Char(' '), 2, 2).toLongLong();
    return -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    std::vector<double> latencies; // ms, one per run; negative if silent
    std::vector<double> added;     // MiB of resident memory, module opened and playing
};

void measureOnce(Figures& figures, const QString& module, const QString& file, const QByteArray& server,
                 const MonitorRecorder& recorder)
{
    {
        const Run r = run(module, file, 1, server, recorder);
        figures.latencies.push_back(r.latenciesMs.empty() ? -1 : r.latenciesMs.front());
        const long long before = rssOf(r.report, "before");
        const long long after = rssOf(r.report, "after");
        if (before >= 0 && after >= 0)
            figures.added.push_back(double(after - before) / 1024.0);
        for (const QString& line : r.report)
            if (line.startsWith(QStringLiteral("stderr")))
                std::printf("  %s\n", qPrintable(line));
    }
}

// The two files taken in turns, so that a change in the machine's load weighs
// on both alike.
std::pair<Figures, Figures> measure(const QString& module, const QString& small, const QString& big, int runs,
                                    const QByteArray& server, const MonitorRecorder& recorder)
{
    std::pair<Figures, Figures> figures;
    for (int i = 0; i < runs; ++i) {
        measureOnce(figures.first, module, small, server, recorder);
        measureOnce(figures.second, module, big, server, recorder);
    }
    return figures;
}

void print(const char* name, const Figures& small, const Figures& big)
{
    const auto range = [](const std::vector<double>& v) {
        if (v.empty())
            return QStringLiteral("-");
        const auto [low, high] = std::minmax_element(v.begin(), v.end());
        return QStringLiteral("%1 (%2..%3)").arg(median(v), 0, 'f', 1).arg(*low, 0, 'f', 1).arg(*high, 0, 'f', 1);
    };
    std::printf("%s\n", name);
    std::printf("  %-40s %-24s %s\n", "", "1 s file", "60 MB file");
    std::printf("  %-40s %-24s %s\n", "click to first sample, ms (median, range)", qPrintable(range(small.latencies)),
                qPrintable(range(big.latencies)));
    std::printf("  %-40s %-24s %s\n", "memory added while playing, MiB", qPrintable(range(small.added)),
                qPrintable(range(big.added)));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bool counted = true;
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt(&counted) : 5;
    if (argc > 2 || !counted || runs < 1) {
        std::fprintf(stderr, "Usage: sound_latency [RUNS]\n"
                             "Clicks a 1 s and a 60 MB sound RUNS times each (5 unless given), each in a fresh\n"
                             "process, through the game's sound module to a null sink of its own, and prints\n"
                             "the time from the click to the first sample and the memory added while it plays.\n");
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
    // The 60 MB file: 16-bit stereo at 44100 Hz, about 340 s, written a
    // second at a time.
    const QString big = QDir(folder.path()).filePath(QStringLiteral("big.wav"));
    QFile bigFile(big);
    const QByteArray second = levelSamples(44100, 2, 1234);
    const int seconds = 60000000 / second.size();
    if (!bigFile.open(QIODevice::WriteOnly) || bigFile.write(wav({}, QByteArray()).left(40)) < 0)
        return 1;
    QByteArray dataSize;
    putLe(dataSize, std::uint32_t(second.size() * seconds), 4);
    bigFile.write(dataSize);
    for (int i = 0; i < seconds; ++i)
        bigFile.write(second);
    bigFile.seek(4);
    QByteArray riffSize;
    putLe(riffSize, std::uint32_t(bigFile.size() - 8), 4);
    bigFile.write(riffSize);
    bigFile.close();
    const QString small = QDir(folder.path()).filePath(QStringLiteral("small.wav"));
    QFile smallFile(small);
    if (!smallFile.open(QIODevice::WriteOnly) || smallFile.write(wav({}, second)) < 0)
        return 1;
    smallFile.close();

    std::printf("%d runs per file, each a fresh process clicking once and letting it play 1 s;\n"
                "16-bit stereo at 44100 Hz: 1 s (%lld bytes) and %d s (%lld bytes)\n",
                runs, QFileInfo(small).size(), seconds, QFileInfo(big).size());
    const QString module = QStringLiteral(VOSTAL_SOUND_MODULE_FILE);
    const auto [ownSmall, ownBig] = measure(module, small, big, runs, server.address(), recorder);
    print("libvostal-sound.so (libpulse-simple, own thread, reads in pieces):", ownSmall, ownBig);
#ifdef VOSTAL_QT_SOUND_MODULE_FILE
    const QString qt = QStringLiteral(VOSTAL_QT_SOUND_MODULE_FILE);
    const auto [qtSmall, qtBig] = measure(qt, small, big, runs, server.address(), recorder);
    print("Qt Multimedia QSoundEffect (comparison):", qtSmall, qtBig);
#endif
    return 0;
}
