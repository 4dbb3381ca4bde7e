#include "core/wav_check.h"
#include "support/wav_files.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace vostal;
using namespace vostal::test;

Q_DECLARE_METATYPE(vostal::WavVerdict)

namespace {

WavCheck check(const QByteArray& bytes)
{
    return checkWav({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
}

} // namespace

class TestWavCheck : public QObject {
    Q_OBJECT

private slots:
    void rejectsWhatASoundCardCannotPlay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<WavVerdict>("verdict");
        for (const BrokenWav& file : brokenWavs())
            QTest::newRow(file.name) << file.bytes << file.verdict;
    }

    void rejectsWhatASoundCardCannotPlay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(WavVerdict, verdict);
        const WavCheck result = check(bytes);
        QVERIFY2(result.verdict == verdict, verdictName(result.verdict));
    }

    void playsIntegerPcm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("dataOffset");
        QTest::addColumn<int>("dataSize");
        const QByteArray tenth(17640, '\x11');
        QTest::newRow("16-bit stereo") << wav({}, tenth) << 44100 << 2 << 16 << 44 << 17640;
        QTest::newRow("extensible 16-bit") << wav({.tag = 0xFFFE}, tenth) << 44100 << 2 << 16 << 68 << 17640;
        QTest::newRow("8-bit") << wav({.bits = 8}, tenth) << 44100 << 2 << 8 << 44 << 17640;
        QTest::newRow("24-bit") << wav({.bits = 24}, tenth) << 44100 << 2 << 24 << 44 << 17640;
        QTest::newRow("32-bit") << wav({.bits = 32}, tenth) << 44100 << 2 << 32 << 44 << 17640;
        QTest::newRow("mono at 8000 Hz") << wav({.channels = 1, .rate = 8000}, tenth) << 8000 << 1 << 16 << 44 << 17640;
        QTest::newRow("8 channels at 192000 Hz")
            << wav({.channels = 8, .rate = 192000}, QByteArray(1600, '\x11')) << 192000 << 8 << 16 << 44 << 1600;
        // Other chunks around the sound are passed over.
        QTest::newRow("list chunk before the data")
            << riff(fmtChunk({}) + chunk("LIST", QByteArray(25, 'x')) + chunk("data", tenth)) << 44100 << 2 << 16 << 78
            << 17640;
        // The last chunk's pad byte is often left out.
        QTest::newRow("odd data, no pad byte")
            << riff(fmtChunk({.channels = 1, .bits = 8}) + QByteArray("data\3\0\0\0abc", 11)) << 44100 << 1 << 8 << 44
            << 3;
    }

    void playsIntegerPcm()
    {
        QFETCH(QByteArray, bytes);
        const WavCheck result = check(bytes);
        QVERIFY2(result.verdict == WavVerdict::Playable, verdictName(result.verdict));
        QTEST(int(result.format.sampleRate), "rate");
        QTEST(int(result.format.channels), "channels");
        QTEST(int(result.format.bitsPerSample), "bits");
        QTEST(int(result.dataOffset), "dataOffset");
        QTEST(int(result.dataSize), "dataSize");
    }

    // The sounds the game ships must pass their own check.
    void theShippedSoundsPlay()
    {
        const QDir media(QStringLiteral(VOSTAL_SOURCE_DIR "/data/Media"));
        const QStringList names = media.entryList({QStringLiteral("*.wav")}, QDir::Files);
        QCOMPARE(names.size(), 6);
        for (const QString& name : names) {
            QFile file(media.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const WavCheck result = check(file.readAll());
            QVERIFY2(result.verdict == WavVerdict::Playable, qPrintable(name + ": " + verdictName(result.verdict)));
        }
    }
};

QTEST_GUILESS_MAIN(TestWavCheck)
#include "test_wav_check.moc"
