// The clock window's sounds played by the real sound module to a real sound
// server the test starts itself: broken files, fast clicks, a server that is
// missing, appears, hangs and crashes. Skipped where no server can start.

#include "support/sound_server.h"
#include "support/started_game.h"
#include "support/wav_files.h"
#include "ui/main/frmClock.h"
#include "ui/services/controls.h"
#include "ui/services/sound_module.h"
#include "ui/services/sound_player.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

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

} // namespace

class TestSoundServer : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir media_;
    StartedGame game_{0};
    std::unique_ptr<QtSoundPlayer> player_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<frmClock> clock_;
    SoundBusyFunction busy_ = nullptr;
    QStringList names_;
    int good_ = 0, shortStereo_ = 0, shortMono_ = 0;
    // How long the window went without answering: the slowest click, and the
    // longest gap between ticks of a 10 ms timer while the test waits.
    qint64 slowestClick_ = 0;
    qint64 longestGap_ = 0;
    QTimer ticker_;
    QElapsedTimer sinceTick_;
    bool measuring_ = false;

    int add(const QString& name, const QByteArray& bytes)
    {
        QFile file(media_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        names_ << name;
        return int(names_.size()) - 1;
    }

    // A click on the loudspeaker that chooses the given file.
    void click(int index)
    {
        game_.fakes.random.numbers = {(float(index) + 0.5f) / float(names_.size())};
        QElapsedTimer took;
        took.start();
        const QPoint centre = clock_->Image1->mapTo(clock_.get(), clock_->Image1->rect().center());
        QTest::mouseClick(clock_->windowHandle(), Qt::LeftButton, {}, centre);
        slowestClick_ = std::max(slowestClick_, took.elapsed());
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

private slots:
    void initTestCase()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (server.isEmpty())
            QSKIP("No sound server to play to: install the package pulseaudio to run this test");
        QVERIFY(runtime_.isValid() && media_.isValid());

        for (const BrokenWav& broken : brokenWavs())
            add(QString::fromUtf8(broken.name) + QStringLiteral(".wav"), broken.bytes);
        good_ = add(QStringLiteral("good.wav"), wav({}, levelSamples(kGoodFrames, 2, kGoodLevel)));
        shortStereo_ = add(QStringLiteral("short.wav"), wav({}, levelSamples(kShortFrames, 2, kShortLevel)));
        // Another format, so that fast clicks also change streams.
        shortMono_ =
            add(QStringLiteral("short-mono.wav"), wav({.channels = 1}, levelSamples(kShortFrames, 1, kShortLevel)));
        game_.state.Time.GameMonth = 1;
        game_.state.Time.GameDay = 3;
        game_.state.Time.GameWeekday = 4;
        game_.state.SoundCount = std::uint8_t(names_.size());
        for (int i = 0; i < names_.size(); ++i)
            game_.state.SoundFiles[i] = names_[i].toStdString();

        player_ = std::make_unique<QtSoundPlayer>(media_.path(), QStringLiteral(VOSTAL_SOUND_MODULE_FILE));
        services_ = std::make_unique<Services>(game_.fakes.messages, game_.fakes.random, *player_, game_.fakes.files);
        clock_ = std::make_unique<frmClock>(game_.state, *services_, nullptr);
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

        // Every broken file is skipped in silence.
        for (int i = 0; i < good_; ++i) {
            click(i);
            QVERIFY2(settled(), qPrintable(names_[i]));
        }
        const std::vector<std::int16_t> afterBroken = recorder.samples();
        QVERIFY(std::all_of(afterBroken.begin(), afterBroken.end(), [](std::int16_t s) { return s == 0; }));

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
        QVERIFY(whole.first >= 0);
        QVERIFY2(std::abs(whole.frames - kGoodFrames) <= kTolerance, qPrintable(QString::number(whole.frames)));
        QCOMPARE(whole.others, 0);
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
        QVERIFY(again.first >= 0);
        QVERIFY2(std::abs(again.frames - kGoodFrames) <= kTolerance, qPrintable(QString::number(again.frames)));
        QCOMPARE(again.others, 0);

        QVERIFY2(slowestClick_ < 100, qPrintable(QString::number(slowestClick_)));
        QVERIFY2(longestGap_ < 100, qPrintable(QString::number(longestGap_)));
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
        QVERIFY(whole.first >= 0);
        QVERIFY2(std::abs(whole.frames - kGoodFrames) <= kTolerance, qPrintable(QString::number(whole.frames)));
        QCOMPARE(whole.others, 0);
        QVERIFY2(slowestClick_ < 100, qPrintable(QString::number(slowestClick_)));
    }
};

QTEST_MAIN(TestSoundServer)
#include "test_sound_server.moc"
