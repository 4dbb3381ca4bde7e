#pragma once

// A PulseAudio server of the test's own, in a folder of its own, playing into a
// null sink, and a recorder of that sink's monitor: what the game played, sample
// by sample, with when each piece arrived.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vostal::test {

// The null sink's format: the test sounds are made in it, so the monitor gives
// back their samples unchanged.
inline constexpr int kSinkRate = 44100;
inline constexpr int kSinkChannels = 2;

class SoundServer {
public:
    // Runs in folder, answering at socket (by default in that folder).
    explicit SoundServer(const QString& folder, const QString& socket = QString())
        : folder_(folder), socket_(socket.isEmpty() ? folder + QStringLiteral("/native") : socket)
    {
    }

    // A sink that rewinds, as a sound card's does, to start a new sound sooner
    // (for timing); the monitor then misses part of each start.
    void allowRewinds() { rewinds_ = true; }
    ~SoundServer() { stop(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // What PULSE_SERVER names it by; valid before the server runs.
    QByteArray address() const { return "unix:" + QFile::encodeName(socket_); }

    // Starts it and returns once it accepts clients; the empty text, or why it could not.
    QString start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return QStringLiteral("no pulseaudio program (package pulseaudio)");
        QProcess server;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_);
        env.insert(QStringLiteral("HOME"), folder_);
        env.remove(QStringLiteral("PULSE_SERVER"));
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::MergedChannels);
        // Without rewinds (unless allowed): a sink that rewinds to mix in a new
        // stream early sends the monitor only part of its start.
        const QString sink = QStringLiteral("--load=module-null-sink sink_name=vostal_null rate=44100 channels=2 "
                                            "format=s16le norewinds=%1")
                                 .arg(rewinds_ ? 0 : 1);
        // Daemonized, it returns only once it is ready. Raised in priority, as a
        // desktop's server is, so that a busy machine starves it no more than there.
        server.start(program,
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--use-pid-file=yes"),
                      QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--realtime=yes"),
                      QStringLiteral("--high-priority=yes"), QStringLiteral("--log-level=error"), sink,
                      QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket_)});
        if (!server.waitForFinished(30000) || server.exitCode() != 0)
            return QStringLiteral("pulseaudio did not start: ") + QString::fromLocal8Bit(server.readAll());
        QFile pidFile(folder_ + QStringLiteral("/pulse/pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return QStringLiteral("pulseaudio left no pid file");
        pid_ = pidFile.readAll().trimmed().toInt();
        return pid_ > 0 ? QString() : QStringLiteral("pulseaudio left an empty pid file");
    }

    // A server that stops answering, and comes back.
    void pause() { ::kill(pid_, SIGSTOP); }
    void resume() { ::kill(pid_, SIGCONT); }
    // A server that dies at once, leaving its clients cut off.
    void crash()
    {
        ::kill(pid_, SIGKILL);
        pid_ = 0;
    }

    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        pid_ = 0;
    }

private:
    QString folder_;
    QString socket_;
    bool rewinds_ = false;
    int pid_ = 0;
};

// Records the null sink's monitor from a thread of its own, in 5 ms pieces.
class MonitorRecorder {
public:
    using Clock = std::chrono::steady_clock;

    // Whether it could connect; records until destroyed. With holdLowLatency a
    // stream of silence with a 10 ms buffer keeps the sink rendering only 10 ms
    // ahead, so that a sound reaches the monitor when it is played, not when an
    // idle sink's 2 s of rendered silence have run out.
    bool start(const QByteArray& server, bool holdLowLatency = false)
    {
        const pa_sample_spec sampleType{PA_SAMPLE_S16LE, kSinkRate, kSinkChannels};
        const std::uint32_t piece = kSinkRate / 200 * kSinkChannels * 2;
        const pa_buffer_attr buffer{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), piece};
        stream_ = pa_simple_new(server.constData(), "Vostal test", PA_STREAM_RECORD, "vostal_null.monitor", "monitor",
                                &sampleType, nullptr, &buffer, nullptr);
        if (!stream_)
            return false;
        if (holdLowLatency) {
            const pa_buffer_attr small{std::uint32_t(-1), 2 * piece, std::uint32_t(-1), std::uint32_t(-1),
                                       std::uint32_t(-1)};
            silence_ = pa_simple_new(server.constData(), "Vostal test", PA_STREAM_PLAYBACK, "vostal_null", "silence",
                                     &sampleType, nullptr, &small, nullptr);
            if (!silence_)
                return false;
            keepRendering_ = std::thread([this, piece] {
                const std::vector<std::uint8_t> zeros(piece);
                while (!stop_)
                    if (pa_simple_write(silence_, zeros.data(), piece, nullptr) < 0)
                        return;
            });
        }
        thread_ = std::thread([this, piece] {
            std::vector<std::int16_t> samples(piece / 2);
            while (!stop_) {
                if (pa_simple_read(stream_, samples.data(), piece, nullptr) < 0)
                    return;
                const auto now = Clock::now();
                const std::lock_guard lock(mutex_);
                samples_.insert(samples_.end(), samples.begin(), samples.end());
                arrivals_.push_back({samples_.size(), now});
            }
        });
        return true;
    }

    ~MonitorRecorder()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (keepRendering_.joinable())
            keepRendering_.join();
        if (stream_)
            pa_simple_free(stream_);
        if (silence_)
            pa_simple_free(silence_);
    }

    // Interleaved stereo samples so far.
    std::vector<std::int16_t> samples() const
    {
        const std::lock_guard lock(mutex_);
        return samples_;
    }
    std::size_t size() const
    {
        const std::lock_guard lock(mutex_);
        return samples_.size();
    }

    struct Arrival {
        std::size_t end; // samples recorded up to here
        Clock::time_point at;
    };
    // When each piece arrived.
    std::vector<Arrival> arrivals() const
    {
        const std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    pa_simple* stream_ = nullptr;
    pa_simple* silence_ = nullptr;
    std::thread thread_;
    std::thread keepRendering_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<Arrival> arrivals_;
};

// A run of samples at one level (either sign) in a recording, in frames.
struct LevelRun {
    long first = -1; // the first frame at that level; -1 if none
    long frames = 0; // from it to the last frame at that level, inclusive
    long others = 0; // frames in between at another level
};

inline LevelRun findLevel(const std::vector<std::int16_t>& samples, std::int16_t level, std::size_t fromFrame = 0)
{
    LevelRun run;
    long last = -1;
    const std::size_t frames = samples.size() / kSinkChannels;
    for (std::size_t i = fromFrame; i < frames; ++i) {
        const std::int16_t left = samples[i * kSinkChannels];
        if (left == level || left == -level) {
            if (run.first < 0)
                run.first = long(i);
            last = long(i);
        }
    }
    if (run.first < 0)
        return run;
    run.frames = last - run.first + 1;
    for (long i = run.first; i <= last; ++i) {
        const std::int16_t left = samples[std::size_t(i) * kSinkChannels];
        if (left != level && left != -level)
            ++run.others;
    }
    return run;
}

} // namespace vostal::test
