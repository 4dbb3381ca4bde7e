// The clock window's sounds played by the real sound module to a real sound
// server the test starts itself (PipeWire's Pulse server or PulseAudio,
// whichever the machine has): broken files, every sample format, fast clicks,
// a server that is missing, appears, hangs and crashes. Skipped where no
// server can start. Nothing here waits for time to pass: each step waits for
// the server to answer, the module to finish, or the recording to hold the
// frames it needs.

#include "support/clicks.h"
#include "support/sound_server.h"
#include "support/stall_watch.h"
#include "support/started_game.h"
#include "support/wav_files.h"
#include "ui/main/frmClock.h"
#include "ui/widgets/controls.h"
#include "sound/sound_module.h"
#include "ui/platform/sound_player.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace vostal;
using namespace vostal::test;
using namespace vostal::ui;

namespace {

// Frames of the sounds below, at the sink's 44100 Hz.
constexpr long kGoodFrames = 22050;  // 0.5 s
constexpr long kShortFrames = 13230; // 0.3 s
constexpr std::int16_t kGoodLevel = 1234;
constexpr std::int16_t kShortLevel = 3000;
// 10 ms at 44100 Hz.
constexpr long kTolerance = 441;
// One period of PipeWire's graph (1024 frames, 23 ms): what the server drops of
// a stream, or of a recording, when the machine stalls it (support/stall_watch.h).
constexpr long kPeriod = 1024;
// Silence: below 1e-4 of full scale, in 16-bit samples.
constexpr int kSilence = 3;

// A sound in one of the formats the game plays, at one level throughout, so
// that every recorded sample tells whether it came out right: level is the
// 16-bit sample the sink must show for each of the file's samples.
QByteArray levelSound(const WavFields& fields, int frames, std::int16_t level)
{
    QByteArray samples;
    for (int i = 0; i < frames * fields.channels; ++i) {
        if (fields.tag == 3) {
            const float value = float(level) / 32768.0f;
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            putLe(samples, bits, 4);
        } else if (fields.bits == 8) {
            samples.append(char(128 + level / 256));
        } else {
            putLe(samples, std::uint32_t(std::int32_t(level) << (fields.bits - 16)), fields.bits / 8);
        }
    }
    return wav(fields, samples);
}

// A sound whose every frame tells which it is: frame i is kRampBase + i on the
// left and its negative on the right, so a recording shows which frames of it
// arrived, in what order, and what came between them.
constexpr int kRampBase = 1000;
constexpr long kRampFrames = 22050; // not whole periods: its last one is partly silence

QByteArray rampSound()
{
    QByteArray samples;
    for (long i = 0; i < kRampFrames; ++i) {
        putLe(samples, std::uint16_t(kRampBase + i), 2);
        putLe(samples, std::uint16_t(-(kRampBase + i)), 2);
    }
    return wav({}, samples);
}

// What a recording's frames [from, to) hold of the ramp.
struct RampPlay {
    long first = -1;   // the first of its frames recorded (its index in the sound), -1 if none
    long missing = 0;  // its frames not recorded
    long offGrid = 0;  // of those, frames not in whole periods counted from its start
    long firstOffGrid = -1;
    long between = 0;  // other frames recorded between its first and last
    long disorder = 0; // its frames recorded out of order or twice
};

RampPlay findRamp(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, long period)
{
    RampPlay play;
    std::vector<bool> seen(std::size_t(kRampFrames), false);
    long previous = -1, otherRun = 0;
    for (std::size_t i = from; i < to && i < samples.size() / kSinkChannels; ++i) {
        const int left = samples[i * kSinkChannels], right = samples[i * kSinkChannels + 1];
        if (left < kRampBase || left >= kRampBase + kRampFrames || right != -left) {
            otherRun += previous >= 0;
            continue;
        }
        const long index = left - kRampBase;
        if (play.first < 0)
            play.first = index;
        if (index <= previous || seen[std::size_t(index)])
            ++play.disorder;
        seen[std::size_t(index)] = true;
        previous = index;
        play.between += otherRun;
        otherRun = 0;
    }
    for (long i = 0; i < kRampFrames;) {
        if (seen[std::size_t(i)]) {
            ++i;
            continue;
        }
        long end = i;
        while (end < kRampFrames && !seen[std::size_t(end)])
            ++end;
        play.missing += end - i;
        if (i % period != 0 || (end % period != 0 && end != kRampFrames)) {
            play.offGrid += end - i;
            if (play.firstOffGrid < 0)
                play.firstOffGrid = i;
        }
        i = end;
    }
    return play;
}

// The frames of a recording at a level (within tolerance) on the left channel.
struct Run {
    long first = -1, last = -1, others = 0, firstOther = -1;
    long frames() const { return first < 0 ? 0 : last - first + 1; }
};

Run findRun(const std::vector<std::int16_t>& samples, std::size_t fromFrame, int level, int tolerance)
{
    Run run;
    const std::size_t frames = samples.size() / kSinkChannels;
    for (std::size_t i = fromFrame; i < frames; ++i)
        if (std::abs(samples[i * kSinkChannels] - level) <= tolerance) {
            if (run.first < 0)
                run.first = long(i);
            run.last = long(i);
        }
    for (long i = run.first; run.first >= 0 && i <= run.last; ++i)
        if (std::abs(samples[std::size_t(i) * kSinkChannels] - level) > tolerance && run.others++ == 0)
            run.firstOther = i - run.first;
    return run;
}

// The loudest sample, both channels, over frames [from, to).
int loudest(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from * kSinkChannels; i < to * kSinkChannels && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

// What the process writes to standard error meanwhile (the module's word on
// the files it refuses), read back at the end.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& path) : path_(path)
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, 2);
        ::close(file);
    }
    QByteArray finish()
    {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString path_;
    int saved_ = -1;
};

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir media_;
    std::unique_ptr<SoundServer> formatsServer_;
    std::unique_ptr<MonitorRecorder> formatsRecorder_;
    StartedGame game_{0};
    std::unique_ptr<QtSoundPlayer> player_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<frmClock> clock_;
    SoundBusyFunction busy_ = nullptr;
    QList<QByteArray> names_;
    int good_ = 0, shortStereo_ = 0, shortMono_ = 0, brokenCount_ = 0, long_ = 0, ramp_ = 0;
    QHash<QString, int> formats_;
    // How long the window went without answering: the slowest click, and the
    // longest gap between ticks of a 10 ms timer while the test waits.
    qint64 slowestClick_ = 0;
    qint64 longestGap_ = 0;
    QTimer ticker_;
    QElapsedTimer sinceTick_;
    bool measuring_ = false;
    StallWatch stalls_;
    StallWatch::Clock::time_point clickedAt_;

    int add(const QString& name, const QByteArray& bytes) { return addBytes(name.toUtf8(), bytes); }

    // A file by its name's bytes, which need not be UTF-8.
    int addBytes(const QByteArray& name, const QByteArray& bytes)
    {
        const QByteArray path = QFile::encodeName(media_.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size())
            qFatal("cannot write %s", path.constData());
        ::close(fd);
        names_ << name;
        return int(names_.size()) - 1;
    }

    // A click on the loudspeaker that chooses the given file.
    void click(int index)
    {
        game_.fakes.random.numbers = {(float(index) + 0.5f) / float(names_.size())};
        QElapsedTimer took;
        took.start();
        clickedAt_ = StallWatch::Clock::now();
        test::click(clock_->Image1);
        slowestClick_ = std::max(slowestClick_, took.elapsed());
    }

    // The frames the machine's stalls since the last click may have cost the
    // sound or its recording: none on a machine that kept time.
    long excused() const { return stalls_.excusedFrames(clickedAt_, kPeriod, kSinkRate); }

    // Why a sound at one level did not play whole (empty if it did): its
    // length within kTolerance, no frame within it off its level, but for
    // what the stalls excuse, and allowed more.
    QString notWhole(const LevelRun& run, long frames, long allowed = 0) const
    {
        const long excuse = excused() + allowed;
        if (run.first < 0)
            return QStringLiteral("never played");
        if (std::abs(run.frames - frames) > kTolerance + excuse)
            return QStringLiteral("played %1 frames of %2 (%3 excused by stalls)").arg(run.frames).arg(frames).arg(excuse);
        if (run.others > excuse)
            return QStringLiteral("%1 frames off the level, from frame %2 of %3 (%4 excused by stalls)")
                .arg(run.others)
                .arg(run.firstOther)
                .arg(run.frames)
                .arg(excuse);
        return QString();
    }

    // Waits for done, noting how long the window goes without answering meanwhile.
    template <typename Done>
    bool waitAnswering(Done done)
    {
        sinceTick_.restart();
        measuring_ = true;
        const bool ok = QTest::qWaitFor(done, 20000);
        measuring_ = false;
        return ok;
    }

    // Until the module has done with every click: played it, or skipped it.
    bool settled()
    {
        return waitAnswering([this] { return !busy_(); });
    }

    static long frames(std::size_t samples) { return long(samples / kSinkChannels); }

    // A server and its recording for the steps below, made at the first.
    bool formatsServer()
    {
        if (!formatsServer_) {
            const QString folder = runtime_.filePath(QStringLiteral("formats"));
            QDir().mkpath(folder);
            formatsServer_ = std::make_unique<SoundServer>(folder);
            const QString why = formatsServer_->start();
            formatsRecorder_ = std::make_unique<MonitorRecorder>();
            if (!why.isEmpty() || !formatsRecorder_->start(formatsServer_->address())) {
                qWarning("%s", qPrintable(why));
                formatsRecorder_.reset();
                formatsServer_.reset();
                return false;
            }
        }
        qputenv("PULSE_SERVER", formatsServer_->address());
        return true;
    }

    // Until the recording holds what the server played until now, and the
    // given frames more.
    bool recordedMore(long more)
    {
        const long now = frames(formatsRecorder_->size());
        return waitAnswering([&] { return frames(formatsRecorder_->size()) >= now + more; });
    }

private slots:
    void initTestCase()
    {
        QString why;
        if (SoundServer::kind(&why).isEmpty())
            QSKIP(qPrintable(why));
        // Raised in priority where allowed, as the server is: with both cores
        // kept busy, the module's thread and the recorder waited their turn past
        // what the server holds, and the sound or its recording had gaps that no
        // fault of the module's made.
        ::setpriority(PRIO_PROCESS, 0, -10);
        QVERIFY(runtime_.isValid() && media_.isValid());

        for (const BrokenWav& broken : brokenWavs())
            add(QString::fromUtf8(broken.name) + QStringLiteral(".wav"), broken.bytes);
        brokenCount_ = int(names_.size());
        good_ = add(QStringLiteral("good.wav"), wav({}, levelSamples(kGoodFrames, 2, kGoodLevel)));
        shortStereo_ = add(QStringLiteral("short.wav"), wav({}, levelSamples(kShortFrames, 2, kShortLevel)));
        // Another format, so that fast clicks also change streams.
        shortMono_ =
            add(QStringLiteral("short-mono.wav"), wav({.channels = 1}, levelSamples(kShortFrames, 1, kShortLevel)));
        long_ = add(QStringLiteral("long.wav"), levelSound({}, 88200, 2000));
        ramp_ = add(QStringLiteral("ramp.wav"), rampSound());
        // One of each format, each of another format than the one before it.
        formats_[QStringLiteral("16-bit")] = add(QStringLiteral("16-bit.wav"), levelSound({}, 8820, 1500));
        formats_[QStringLiteral("8-bit")] = add(QStringLiteral("8-bit.wav"), levelSound({.bits = 8}, 8820, 4096));
        formats_[QStringLiteral("24-bit")] = add(QStringLiteral("24-bit.wav"), levelSound({.bits = 24}, 8820, 2500));
        formats_[QStringLiteral("mono")] = add(QStringLiteral("mono.wav"), levelSound({.channels = 1}, 8820, 3500));
        formats_[QStringLiteral("32-bit")] = add(QStringLiteral("32-bit.wav"), levelSound({.bits = 32}, 8820, 4500));
        formats_[QStringLiteral("22050 Hz")] =
            add(QStringLiteral("22050.wav"), levelSound({.rate = 22050}, 4410, 5500));
        formats_[QStringLiteral("float")] =
            add(QStringLiteral("float.wav"), levelSound({.tag = 3, .bits = 32}, 8820, 6500));
        // A name from an old Windows archive: "звонок.wav" in code page 1251.
        formats_[QStringLiteral("CP1251 name")] =
            addBytes(QByteArray("\xE7\xE2\xEE\xED\xEE\xEA.wav"), levelSound({}, 8820, 7500));
        game_.play.Time.GameMonth = 1;
        game_.play.Time.GameDay = 3;
        game_.play.Time.GameWeekday = 4;
        game_.catalogue.SoundCount = std::uint8_t(names_.size());
        for (int i = 0; i < names_.size(); ++i)
            game_.catalogue.SoundFiles[i] = names_[i].toStdString();
        QVERIFY(names_.size() <= GameCatalogue::MaxSoundFiles);

        player_ = std::make_unique<QtSoundPlayer>(media_.path(), QStringLiteral(VOSTAL_SOUND_MODULE_FILE));
        services_ = std::make_unique<Services>(game_.fakes.messages, game_.fakes.random, *player_, game_.fakes.files,
                                               game_.fakes.disk, game_.fakes.clock);
        clock_ = std::make_unique<frmClock>(game_.catalogue, game_.play, *services_, nullptr);
        clock_->show();
        QVERIFY(QTest::qWaitForWindowExposed(clock_.get()));
        busy_ = reinterpret_cast<SoundBusyFunction>(
            QLibrary(QStringLiteral(VOSTAL_SOUND_MODULE_FILE)).resolve(kSoundBusySymbol));
        QVERIFY(busy_);

        ticker_.setInterval(10);
        connect(&ticker_, &QTimer::timeout, this, [this] {
            const qint64 gap = sinceTick_.restart();
            if (measuring_)
                longestGap_ = std::max(longestGap_, gap);
        });
        sinceTick_.start();
        ticker_.start();
    }

    // One story, in this order: each step starts from the state the last left.
    void playsEveryClickSafelyWhateverTheServerDoes()
    {
        SoundServer server(runtime_.path());
        qputenv("PULSE_SERVER", server.address());

        // No server yet: the click plays nothing and the window goes on.
        click(good_);
        QVERIFY(settled());

        // The server appears: the next clicks use it.
        const QString why = server.start();
        if (!why.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No sound server to play to: ") + why));
        MonitorRecorder recorder;
        QVERIFY(recorder.start(server.address()));

        // Every broken file plays nothing, and is named once on standard
        // error with its reason, however often it is clicked.
        StandardErrorCapture errors(runtime_.filePath(QStringLiteral("stderr.txt")));
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < brokenCount_; ++i) {
                click(i);
                QVERIFY2(settled(), names_[i].constData());
            }
        const QByteArray said = errors.finish();
        const std::vector<std::int16_t> afterBroken = recorder.samples();
        QVERIFY(std::all_of(afterBroken.begin(), afterBroken.end(), [](std::int16_t s) { return s == 0; }));
        const QList<QByteArray> lines = said.trimmed().split('\n');
        QCOMPARE(lines.size(), brokenCount_);
        const QList<BrokenWav> broken = brokenWavs();
        for (int i = 0; i < brokenCount_; ++i) {
            const QByteArray expected = "vostal: sound " + QFile::encodeName(media_.path()) + '/' + names_[i] +
                                        " not played: " + verdictReason(broken[i].verdict);
            QVERIFY2(lines.count(expected) == 1, expected.constData());
        }

        // 200 fast clicks, broken and good, then the good file.
        const int fast[] = {shortStereo_, shortMono_, 0, shortStereo_, 8};
        for (int i = 0; i < 200; ++i) {
            click(fast[i % 5]);
            QCoreApplication::processEvents();
        }
        click(good_);
        QVERIFY(settled());
        // Its last samples reach the monitor a moment after the server has played them.
        const std::size_t played = recorder.size();
        QVERIFY(waitAnswering([&] { return recorder.size() >= played + 2 * 4410; }));

        const std::vector<std::int16_t> samples = recorder.samples();
        const LevelRun whole = findLevel(samples, kGoodLevel);
        QVERIFY2(notWhole(whole, kGoodFrames).isEmpty(), qPrintable(notWhole(whole, kGoodFrames)));
        // One sound at a time: two at once would add up beyond either level.
        const auto loudest = std::max_element(samples.begin(), samples.end(),
                                              [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
        QVERIFY2(std::abs(*loudest) <= kShortLevel, qPrintable(QString::number(*loudest)));

        // A hung server costs the window nothing; once back, the next click plays whole.
        const std::size_t beforeHang = samples.size();
        server.pause();
        click(shortStereo_);
        click(shortMono_);
        int ticks = 0;
        const auto counter = connect(&ticker_, &QTimer::timeout, this, [&ticks] { ++ticks; });
        QVERIFY(waitAnswering([&] { return ticks >= 30; }));
        disconnect(counter);
        server.resume();
        click(good_);
        QVERIFY(settled());
        const std::size_t afterHang = recorder.size();
        QVERIFY(waitAnswering([&] { return recorder.size() >= afterHang + 2 * 4410; }));
        const LevelRun again = findLevel(recorder.samples(), kGoodLevel, beforeHang / kSinkChannels);
        // PipeWire, stopped and resumed, may skip part of a period as it catches up.
        QVERIFY2(notWhole(again, kGoodFrames, kPeriod).isEmpty(), qPrintable(notWhole(again, kGoodFrames, kPeriod)));

        // How long the window went without answering is printed, not bounded:
        // on a busy machine any bound in time fails without a fault. That a
        // hung server never holds up the window is shown above: the timer
        // ticked while the server was stopped.
        qInfo("good file played %ld and %ld frames of %ld; slowest click %lld ms, longest wait of the window %lld ms",
              whole.frames, again.frames, kGoodFrames, slowestClick_, longestGap_);
    }

    // A server that crashes mid-sound and is started again is used at the next click.
    void aCrashedServerIsUsedAgainOnceRestarted()
    {
        // The new server gets a folder of its own (the dead one's pid may linger
        // unreaped), at the same address.
        const QString socket = runtime_.filePath(QStringLiteral("crash-socket"));
        for (const char* folder : {"crashing", "restarted"})
            QVERIFY(QDir().mkpath(runtime_.filePath(QString::fromUtf8(folder))));
        {
            SoundServer server(runtime_.filePath(QStringLiteral("crashing")), socket);
            qputenv("PULSE_SERVER", server.address());
            const QString why = server.start();
            if (!why.isEmpty())
                QSKIP(qPrintable(QStringLiteral("No sound server to play to: ") + why));
            MonitorRecorder recorder;
            QVERIFY(recorder.start(server.address()));
            // It dies while the sound plays.
            click(good_);
            QVERIFY(waitAnswering([&] { return findLevel(recorder.samples(), kGoodLevel).first >= 0; }));
            server.crash();
        }
        QVERIFY(settled());
        SoundServer server(runtime_.filePath(QStringLiteral("restarted")), socket);
        const QString why = server.start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        MonitorRecorder recorder;
        QVERIFY(recorder.start(server.address()));
        click(good_);
        QVERIFY(settled());
        const std::size_t played = recorder.size();
        QVERIFY(waitAnswering([&] { return recorder.size() >= played + 2 * 4410; }));
        const LevelRun whole = findLevel(recorder.samples(), kGoodLevel);
        QVERIFY2(notWhole(whole, kGoodFrames).isEmpty(), qPrintable(notWhole(whole, kGoodFrames)));
    }

    // Each format plays its own samples at its own speed, whatever played
    // before it (each row is of another format than the one before), and the
    // sink carries nothing once it has ended.
    void eachFormatPlaysThenSilence_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<long>("frames");
        QTest::addColumn<long>("others"); // frames within the sound off its level
        QTest::newRow("16-bit") << QStringLiteral("16-bit") << 1500 << 1 << 8820L << 0L;
        QTest::newRow("8-bit after 16-bit") << QStringLiteral("8-bit") << 4096 << 1 << 8820L << 0L;
        QTest::newRow("24-bit after 8-bit") << QStringLiteral("24-bit") << 2500 << 1 << 8820L << 0L;
        QTest::newRow("mono after stereo") << QStringLiteral("mono") << 3500 << 1 << 8820L << 0L;
        QTest::newRow("32-bit after 16-bit mono") << QStringLiteral("32-bit") << 4500 << 1 << 8820L << 0L;
        // Resampled to the sink's rate: its level within a little, but for the
        // resampler's ripple.
        QTest::newRow("22050 Hz after 44100 Hz") << QStringLiteral("22050 Hz") << 5500 << 60 << 8820L << 50L;
        QTest::newRow("float after 22050 Hz") << QStringLiteral("float") << 6500 << 1 << 8820L << 0L;
        QTest::newRow("a name that is not UTF-8") << QStringLiteral("CP1251 name") << 7500 << 1 << 8820L << 0L;
    }

    void eachFormatPlaysThenSilence()
    {
        QFETCH(QString, format);
        QFETCH(int, level);
        QFETCH(int, tolerance);
        QFETCH(long, frames);
        QFETCH(long, others);
        QVERIFY(formatsServer());
        const std::size_t from = std::size_t(this->frames(formatsRecorder_->size()));
        click(formats_.value(format));
        QVERIFY(settled());
        // It has played to its end; the half second after it must be recorded too.
        QVERIFY(recordedMore(22050));
        const std::vector<std::int16_t> samples = formatsRecorder_->samples();
        const Run run = findRun(samples, from, level, tolerance);
        QVERIFY2(run.first >= 0, qPrintable(QStringLiteral("never at %1; loudest %2")
                                                .arg(level)
                                                .arg(loudest(samples, from, samples.size()))));
        const long excuse = excused();
        QVERIFY2(std::abs(run.frames() - frames) <= kTolerance + excuse,
                 qPrintable(QStringLiteral("%1 frames (%2 excused by stalls)").arg(run.frames()).arg(excuse)));
        QVERIFY2(run.others <= others + excuse, qPrintable(QStringLiteral("%1 frames off the level from frame %2 (%3 "
                                                                          "excused by stalls)")
                                                               .arg(run.others)
                                                               .arg(run.firstOther)
                                                               .arg(excuse)));
        // Silent from 50 ms after its last sample on.
        const std::size_t quiet = std::size_t(run.last) + 1 + 2205;
        const int after = loudest(samples, quiet, quiet + 17640);
        QVERIFY2(after <= kSilence, qPrintable(QStringLiteral("%1 of 32768 after the sound").arg(after)));
    }

    // A sound played on the stream the sound before it left open starts at its
    // first frame, and every frame comes once, in order: PipeWire's Pulse
    // server ends a drain a part-period ahead of what was written, which cut
    // that much off the start of the next sound. Whole periods the machine's
    // stalls cost are excused; any other frame missing is a fault.
    void aSoundAfterASoundPlaysWhole()
    {
        QVERIFY(formatsServer());
        // Whole periods of the graph are counted from a sound's start on PipeWire;
        // PulseAudio's null sink has no fixed period.
        const long grid = SoundServer::kind() == QStringLiteral("pipewire-pulse") ? kPeriod : 1;
        for (int play = 1; play <= 3; ++play) {
            const std::size_t from = std::size_t(frames(formatsRecorder_->size()));
            click(ramp_);
            QVERIFY(settled());
            // Its last frame recorded before the next sound begins.
            QVERIFY(recordedMore(4410));
            const RampPlay ramp = findRamp(formatsRecorder_->samples(), from, std::size_t(-1), grid);
            const long excuse = excused();
            QVERIFY2(ramp.first >= 0, qPrintable(QStringLiteral("play %1 never played").arg(play)));
            QVERIFY2(ramp.disorder == 0,
                     qPrintable(QStringLiteral("play %1: %2 frames out of order").arg(play).arg(ramp.disorder)));
            QVERIFY2(ramp.offGrid == 0, qPrintable(QStringLiteral("play %1 lost %2 frames from frame %3")
                                                       .arg(play)
                                                       .arg(ramp.offGrid)
                                                       .arg(ramp.firstOffGrid)));
            QVERIFY2(ramp.missing <= excuse, qPrintable(QStringLiteral("play %1 lost %2 frames (%3 excused by stalls)")
                                                            .arg(play)
                                                            .arg(ramp.missing)
                                                            .arg(excuse)));
            QVERIFY2(ramp.between <= excuse, qPrintable(QStringLiteral("play %1 had %2 other frames within it (%3 "
                                                                       "excused by stalls)")
                                                            .arg(play)
                                                            .arg(ramp.between)
                                                            .arg(excuse)));
        }
    }

    // A click while a sound plays stops it at once: nothing the server still
    // held of it plays, and the new one follows it. How soon is measured from
    // what the recording held at the click, which lags the sink by a piece or
    // two: a busy moment only makes the figure larger, so the best of three
    // tries is taken. A sound left to play out what the server holds (500 ms)
    // is beyond the bound in every try.
    void aClickCutsTheSoundThatPlays()
    {
        QVERIFY(formatsServer());
        constexpr long kBound = 6615; // 150 ms
        long best = -1;
        for (int attempt = 0; attempt < 3 && (best < 0 || best > kBound); ++attempt) {
            const std::size_t from = std::size_t(frames(formatsRecorder_->size()));
            click(long_);
            QVERIFY(waitAnswering(
                [&] { return findRun(formatsRecorder_->samples(), from, 2000, 1).frames() >= 4410; }));
            const long clickedAt = frames(formatsRecorder_->size());
            click(formats_.value(QStringLiteral("16-bit")));
            QVERIFY(settled());
            QVERIFY(recordedMore(4410));
            const std::vector<std::int16_t> samples = formatsRecorder_->samples();
            const Run cut = findRun(samples, from, 2000, 1);
            const Run next = findRun(samples, from, 1500, 1);
            QVERIFY(next.first >= 0);
            QVERIFY2(cut.last < next.first, "the old sound went on after the new one began");
            QVERIFY2(std::abs(next.frames() - 8820) <= kTolerance + excused(),
                     qPrintable(QStringLiteral("%1 frames (%2 excused by stalls)").arg(next.frames()).arg(excused())));
            const long after = cut.last - clickedAt;
            best = best < 0 ? after : std::min(best, after);
            qInfo("try %d: the old sound played %.1f ms past the click as recorded", attempt + 1,
                  double(after) * 1000.0 / kSinkRate);
        }
        QVERIFY2(best <= kBound, qPrintable(QStringLiteral("%1 ms").arg(double(best) * 1000.0 / kSinkRate)));
    }

    void cleanupTestCase()
    {
        // What the excuses above rest on, for a reader of a slow run's log.
        qInfo("the machine stalled the test %zu times by more than %lld ms", stalls_.since({}).size(),
              static_cast<long long>(StallWatch::kStall.count()));
        formatsRecorder_.reset();
        formatsServer_.reset();
        // The sounds go by their names' bytes: the temporary folder removes
        // files by names as text, which cannot name the one that is not UTF-8,
        // and the folder was left behind at every run.
        for (const QByteArray& name : std::as_const(names_))
            ::unlink((QFile::encodeName(media_.path()) + '/' + name).constData());
    }
};

QTEST_MAIN(TestSoundServer)
#include "test_sound_server.moc"
