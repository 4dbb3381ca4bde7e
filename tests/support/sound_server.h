#pragma once

// A sound server of the test's own, in a folder of its own, playing into a null
// sink, and a recorder of that sink's monitor: what the game played, sample by
// sample, with when each piece arrived. The server is whichever the machine
// has, as a desktop would run it: PipeWire with its Pulse server and session
// manager, or PulseAudio.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vostal::test {

// The null sink's format: the test sounds are made in it, so the monitor gives
// back their samples unchanged.
inline constexpr int kSinkRate = 44100;
inline constexpr int kSinkChannels = 2;

// Whether the server at address answers and has the null sink: a server whose
// socket is up may still be loading its sink or, for PipeWire, waiting for its
// session manager, and a stream made then would go nowhere.
inline bool sinkReady(const QByteArray& address)
{
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Vostal test");
    struct Answer {
        bool done = false;
        bool found = false;
    } answer;
    bool ok = pa_context_connect(context, address.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    pa_operation* query = nullptr;
    while (ok && !answer.done) {
        if (pa_mainloop_iterate(loop, 1, nullptr) < 0)
            break;
        const pa_context_state_t state = pa_context_get_state(context);
        if (!PA_CONTEXT_IS_GOOD(state))
            break;
        if (state == PA_CONTEXT_READY && !query) {
            // The sink, and (PipeWire) a default sink chosen by the session manager.
            query = pa_context_get_server_info(
                context,
                [](pa_context*, const pa_server_info* info, void* data) {
                    auto* a = static_cast<Answer*>(data);
                    a->found = info && info->default_sink_name &&
                               QByteArray(info->default_sink_name) == QByteArray("vostal_null");
                    a->done = true;
                },
                &answer);
        }
    }
    if (query)
        pa_operation_unref(query);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return answer.found;
}

class SoundServer {
public:
    // Runs in folder, answering at socket (by default in that folder).
    explicit SoundServer(const QString& folder, const QString& socket = QString())
        : folder_(folder), socket_(socket.isEmpty() ? folder + QStringLiteral("/native") : socket)
    {
    }

    // A sink that rewinds, as a sound card's does, to start a new sound sooner
    // (for timing); the monitor then misses part of each start. PulseAudio only.
    void allowRewinds() { rewinds_ = true; }
    ~SoundServer() { stop(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // What PULSE_SERVER names it by; valid before the server runs.
    QByteArray address() const { return "unix:" + QFile::encodeName(socket_); }

    // Which server the machine has, by its programs: "pipewire-pulse" or
    // "pulseaudio"; empty with the reason in why when it has none. The test
    // scripts may name the one to use (VOSTAL_TEST_SOUND_SERVER), or say why
    // none can be had (VOSTAL_TEST_SOUND_SKIP).
    static QString kind(QString* why = nullptr)
    {
        const QByteArray skip = qgetenv("VOSTAL_TEST_SOUND_SKIP");
        const QByteArray wanted = qgetenv("VOSTAL_TEST_SOUND_SERVER");
        const bool pipewire = !pipewirePrograms().isEmpty();
        const bool pulseaudio = !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty();
        QString found;
        if (!skip.isEmpty())
            found.clear();
        else if (wanted == "pipewire-pulse" || wanted == "pulseaudio")
            found = (wanted == "pipewire-pulse" ? pipewire : pulseaudio) ? QString::fromLatin1(wanted) : QString();
        else if (pipewire)
            found = QStringLiteral("pipewire-pulse");
        else if (pulseaudio)
            found = QStringLiteral("pulseaudio");
        if (found.isEmpty() && why)
            *why = !skip.isEmpty() ? QString::fromLocal8Bit(skip)
                   : !wanted.isEmpty()
                       ? QStringLiteral("VOSTAL_TEST_SOUND_SERVER names %1, whose programs are not installed")
                             .arg(QString::fromLocal8Bit(wanted))
                       : QStringLiteral("No sound server to play to: install pipewire, pipewire-pulse and "
                                        "wireplumber, or pulseaudio, to run this test");
        return found;
    }

    // Starts it and returns once its null sink takes streams; the empty text,
    // or why it could not.
    QString start()
    {
        QString why;
        const QString which = kind(&why);
        if (which.isEmpty())
            return why;
        why = which == QStringLiteral("pulseaudio") ? startPulseAudio() : startPipeWire();
        if (!why.isEmpty())
            return why;
        // Ready when it answers with its sink in place: asked, not waited for.
        for (int attempt = 0; attempt < 3000; ++attempt) {
            if (sinkReady(address()))
                return QString();
            if (!running())
                return which + QStringLiteral(" stopped while starting: ") + output();
            QThread::msleep(10);
        }
        return which + QStringLiteral(" never offered its null sink: ") + output();
    }

    // A server that stops answering, and comes back.
    void pause() { signalAll(SIGSTOP); }
    void resume() { signalAll(SIGCONT); }
    // A server that dies at once, leaving its clients cut off.
    void crash()
    {
        signalAll(SIGKILL);
        reap();
    }

    void stop()
    {
        signalAll(SIGCONT);
        signalAll(SIGTERM);
        reap();
    }

private:
    static QStringList pipewirePrograms()
    {
        QStringList programs;
        for (const char* name : {"pipewire", "pipewire-pulse"})
            programs << QStandardPaths::findExecutable(QString::fromLatin1(name));
        QString manager = QStandardPaths::findExecutable(QStringLiteral("wireplumber"));
        if (manager.isEmpty())
            manager = QStandardPaths::findExecutable(QStringLiteral("pipewire-media-session"));
        programs << manager;
        return programs.contains(QString()) ? QStringList() : programs;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_);
        env.insert(QStringLiteral("HOME"), folder_);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_ + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), folder_ + QStringLiteral("/state"));
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (!bus_.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_);
        return env;
    }

    QString startPulseAudio()
    {
        QProcess server;
        server.setProcessEnvironment(environment());
        server.setProcessChannelMode(QProcess::MergedChannels);
        // Without rewinds (unless allowed): a sink that rewinds to mix in a new
        // stream early sends the monitor only part of its start.
        const QString sink = QStringLiteral("--load=module-null-sink sink_name=vostal_null rate=44100 channels=2 "
                                            "format=s16le norewinds=%1")
                                 .arg(rewinds_ ? 0 : 1);
        // Daemonized, it returns only once it has loaded its modules. Raised in
        // priority, as a desktop's server is.
        server.start(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")),
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--use-pid-file=yes"),
                      QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--realtime=yes"),
                      QStringLiteral("--high-priority=yes"), QStringLiteral("--log-level=error"), sink,
                      QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket_)});
        if (!server.waitForFinished(30000) || server.exitCode() != 0)
            return QStringLiteral("pulseaudio did not start: ") + QString::fromLocal8Bit(server.readAll());
        QFile pidFile(folder_ + QStringLiteral("/pulse/pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return QStringLiteral("pulseaudio left no pid file");
        daemonPid_ = pidFile.readAll().trimmed().toInt();
        return daemonPid_ > 0 ? QString() : QStringLiteral("pulseaudio left an empty pid file");
    }

    // PipeWire at the sink's rate, with the null sink as its one output, its
    // Pulse server answering at the socket, and its session manager to link
    // streams to the sink, as on a desktop.
    QString startPipeWire()
    {
        const QString config = folder_ + QStringLiteral("/config/pipewire");
        for (const char* part : {"pipewire.conf.d", "pipewire-pulse.conf.d"})
            QDir().mkpath(config + QLatin1Char('/') + QString::fromLatin1(part));
        const auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        const bool written =
            write(config + QStringLiteral("/pipewire.conf.d/vostal-test.conf"),
                  "context.properties = { default.clock.rate = 44100 default.clock.allowed-rates = [ 44100 ] }\n"
                  "context.objects = [\n"
                  "  { factory = adapter args = { factory.name = support.null-audio-sink node.name = vostal_null\n"
                  "      media.class = Audio/Sink audio.position = [ FL FR ] audio.rate = 44100\n"
                  "      monitor.channel-volumes = true } }\n"
                  "]\n") &&
            write(config + QStringLiteral("/pipewire-pulse.conf.d/vostal-test.conf"),
                  "pulse.properties = { server.address = [ \"unix:" + QFile::encodeName(socket_) + "\" ] }\n");
        if (!written)
            return QStringLiteral("cannot write the PipeWire configuration in ") + config;
        // The session manager needs a session bus, as on a desktop: one of its own.
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (dbus.isEmpty())
            return QStringLiteral("no dbus-daemon for PipeWire's session manager (package dbus)");
        auto bus = std::make_unique<QProcess>();
        bus->setProcessEnvironment(environment());
        endsWithTheTest(*bus);
        bus->start(dbus, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                          QStringLiteral("--address=unix:path=%1/bus").arg(folder_)});
        // It prints its address once it listens.
        while (bus->waitForReadyRead(30000) && !bus->canReadLine()) {
        }
        if (!bus->canReadLine())
            return QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus->readAllStandardError());
        bus_ = QString::fromLocal8Bit(bus->readLine()).trimmed();
        processes_.push_back(std::move(bus));
        // PipeWire first: its Pulse server and session manager give up at once
        // when its socket does not answer yet.
        const QStringList programs = pipewirePrograms();
        for (const QString& program : programs) {
            if (program != programs.first() && !answers(folder_ + QStringLiteral("/pipewire-0")))
                return QStringLiteral("pipewire never answered: ") + output();
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment());
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setStandardOutputFile(folder_ + QLatin1Char('/') + QFileInfo(program).fileName() +
                                           QStringLiteral(".log"));
            endsWithTheTest(*process);
            process->start(program, {});
            if (!process->waitForStarted(30000))
                return program + QStringLiteral(" did not start: ") + process->errorString();
            // In real time, as a desktop's runs (there through rtkit): at normal
            // priority a busy machine made it miss periods, each a gap in the
            // sound. Where the test may not, it runs as it is.
            QProcess::execute(QStringLiteral("chrt"), {QStringLiteral("-f"), QStringLiteral("-a"), QStringLiteral("-p"),
                                                        QStringLiteral("20"), QString::number(process->processId())});
            processes_.push_back(std::move(process));
        }
        return QString();
    }

    // A test that crashes takes its servers with it, rather than leave them
    // running for good.
    static void endsWithTheTest(QProcess& process)
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }

    // Whether a program listens on the Unix socket at path, asked until it
    // does, or until the program that should has ended.
    bool answers(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        for (int attempt = 0; attempt < 3000 && running(); ++attempt) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (connected)
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    bool running() const
    {
        if (daemonPid_ > 0)
            return ::kill(daemonPid_, 0) == 0;
        for (const auto& process : processes_)
            if (process->state() != QProcess::Running)
                return false;
        return !processes_.empty();
    }

    // What the servers said, for a failure's message.
    QString output()
    {
        QString text;
        for (const auto& process : processes_) {
            if (process->state() != QProcess::Running)
                text += QStringLiteral("[%1 ended with %2] ").arg(process->program()).arg(process->exitCode());
            QFile log(folder_ + QLatin1Char('/') + QFileInfo(process->program()).fileName() + QStringLiteral(".log"));
            if (log.open(QIODevice::ReadOnly))
                text += QString::fromLocal8Bit(log.readAll().right(600));
        }
        return text;
    }

    void signalAll(int number)
    {
        if (daemonPid_ > 0)
            ::kill(daemonPid_, number);
        for (const auto& process : processes_)
            if (process->processId() > 0)
                ::kill(pid_t(process->processId()), number);
    }

    void reap()
    {
        daemonPid_ = 0;
        bus_.clear();
        for (const auto& process : processes_)
            process->waitForFinished(30000);
        processes_.clear();
    }

    QString folder_;
    QString socket_;
    bool rewinds_ = false;
    QString bus_;       // the session bus PipeWire's session manager uses
    int daemonPid_ = 0; // PulseAudio, which daemonizes
    std::vector<std::unique_ptr<QProcess>> processes_; // PipeWire's
};

// Records the null sink's monitor from a thread of its own, in pieces of 25 ms,
// or 5 ms for timing. PipeWire runs its whole graph in periods no longer than
// the shortest piece asked for: at 5 ms (128 frames) a busy machine made it
// miss periods, each a gap of 128 frames in the sound.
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
        const std::uint32_t piece = kSinkRate / (holdLowLatency ? 200 : 40) * kSinkChannels * 2;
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
    long firstOther = -1; // the first of those, from first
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
        if (left != level && left != -level) {
            if (run.others++ == 0)
                run.firstOther = i - run.first;
        }
    }
    return run;
}

} // namespace vostal::test
