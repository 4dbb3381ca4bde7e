/*
 * Tries checkWav on WAV files built in memory and on those shipped with the game. One table pairs
 * broken files with the verdict each must get; the other pairs playable files with the format,
 * offset and length to be reported, so a wrong walk through the chunks shows even when the verdict
 * is right. Both go through check().
 */
#include "core/wav_check.h"
#include "support/wav_files.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace vostal;
using namespace vostal::test;

// Lets a test table hold the verdict in a column; the macro has to stand outside any namespace.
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

    // Files as players have them: what paplay and aplay play is played, from
    // exactly where the sound lies.
    void playsWhereTheSoundIsPlain_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("isFloat");
        QTest::addColumn<int>("dataOffset");
        QTest::addColumn<int>("dataSize");
        // A tenth of a second at 44100 Hz, 2 channels and 2 bytes a sample: 176400 / 10. It is
        // also a whole number of frames for the 24-bit and 32-bit stereo rows.
        const QByteArray tenth(17640, '\x11');
        const QByteArray good = wav({}, tenth);
        // The offset 44 is 12 bytes of RIFF header, 24 of format chunk and 8 of data header.
        QTest::newRow("16-bit stereo") << good << 44100 << 2 << 16 << false << 44 << 17640;
        // The extensible format chunk holds 40 bytes instead of 16, so the data moves from 44 to
        // 68.
        QTest::newRow("extensible 16-bit") << wav({.tag = 0xFFFE}, tenth) << 44100 << 2 << 16 << false << 68 << 17640;
        QTest::newRow("8-bit") << wav({.bits = 8}, tenth) << 44100 << 2 << 8 << false << 44 << 17640;
        QTest::newRow("24-bit") << wav({.bits = 24}, tenth) << 44100 << 2 << 24 << false << 44 << 17640;
        QTest::newRow("32-bit") << wav({.bits = 32}, tenth) << 44100 << 2 << 32 << false << 44 << 17640;
        QTest::newRow("32-bit float") << wav({.tag = 3, .bits = 32}, tenth) << 44100 << 2 << 32 << true << 44 << 17640;
        QTest::newRow("extensible 32-bit float")
            << wav({.tag = 0xFFFE, .bits = 32, .subformat = 3}, tenth) << 44100 << 2 << 32 << true << 68 << 17640;
        QTest::newRow("mono at 8000 Hz") << wav({.channels = 1, .rate = 8000}, tenth) << 8000 << 1 << 16 << false << 44
                                         << 17640;
        // A frame is 16 bytes here, which does not divide 17640; 1600 bytes make 100 frames.
        QTest::newRow("8 channels at 192000 Hz") << wav({.channels = 8, .rate = 192000}, QByteArray(1600, '\x11'))
                                                 << 192000 << 8 << 16 << false << 44 << 1600;
        // The 25 bytes take a pad byte that the chunk's size leaves out: 12 + 24 + 8 + 26 + 8 =
        // 78. Without skipping it, the data header would be looked for one byte early.
        QTest::newRow("list chunk before the data")
            << riff(fmtChunk({}) + chunk("LIST", QByteArray(25, 'x')) + chunk("data", tenth)) << 44100 << 2 << 16
            << false << 78 << 17640;

        // ffmpeg writing to a pipe cannot go back to the sizes: both stay at
        // 0xFFFFFFFF, after its LIST chunk naming the encoder.
        QByteArray ffmpeg("RIFF\xFF\xFF\xFF\xFFWAVE", 12);
        ffmpeg += fmtChunk({});
        ffmpeg += QByteArray("LIST\x1A\0\0\0INFOISFT\x0E\0\0\0Lavf59.27.100\0", 34);
        ffmpeg += QByteArray("data\xFF\xFF\xFF\xFF", 8) + tenth;
        QTest::newRow("ffmpeg to a pipe") << ffmpeg << 44100 << 2 << 16 << false << 78 << 17640;
        // arecord to its standard output: its defaults (8-bit mono at 8000 Hz),
        // and the sizes of the longest recording it allows.
        QByteArray arecord("RIFF\x24\0\0\x80WAVE", 12);
        arecord += fmtChunk({.channels = 1, .rate = 8000, .bits = 8});
        // The header claims 0x80000000 bytes but 800 follow, so the length reported is what the
        // file holds.
        arecord += QByteArray("data\0\0\0\x80", 8) + QByteArray(800, '\x80');
        QTest::newRow("arecord to standard output") << arecord << 8000 << 1 << 8 << false << 44 << 800;
        QTest::newRow("data size 0x7FFFFFFF") << withLe32At(good, 40, 0x7FFFFFFF) << 44100 << 2 << 16 << false << 44
                                              << 17640;
        // A size of 0 with samples behind it does not mean silence: the data runs to the end of
        // the file.
        QTest::newRow("data size 0") << withLe32At(good, 40, 0) << 44100 << 2 << 16 << false << 44 << 17640;

        // An odd data chunk: its pad byte there but not in the RIFF size (as in
        // Debian's lbreakout2 edit.wav), or left out altogether.
        QByteArray padded = riff(fmtChunk({.channels = 1, .rate = 22050, .bits = 8}) + chunk("data", QByteArray(4411, '\x90')));
        // The right RIFF size is the file's length less 8; less 9 leaves out the pad byte.
        padded = withLe32At(padded, 4, std::uint32_t(padded.size() - 9));
        QTest::newRow("odd data, pad byte not in the RIFF size") << padded << 22050 << 1 << 8 << false << 44 << 4411;
        // Written by hand, as chunk() would add the pad byte.
        QTest::newRow("odd data, no pad byte")
            << riff(fmtChunk({.channels = 1, .bits = 8}) + QByteArray("data\3\0\0\0abc", 11)) << 44100 << 1 << 8
            << false << 44 << 3;
        QTest::newRow("RIFF size one too large") << withLe32At(good, 4, std::uint32_t(good.size() - 7)) << 44100 << 2
                                                 << 16 << false << 44 << 17640;
        QTest::newRow("RIFF size one too small") << withLe32At(good, 4, std::uint32_t(good.size() - 9)) << 44100 << 2
                                                 << 16 << false << 44 << 17640;
        QTest::newRow("RIFF size the file's length") << withLe32At(good, 4, std::uint32_t(good.size())) << 44100 << 2
                                                     << 16 << false << 44 << 17640;

        // After the data: stray bytes, tags, more samples than it counts.
        QTest::newRow("trailing bytes") << good + QByteArray(37, '\x7F') << 44100 << 2 << 16 << false << 44 << 17640;
        QByteArray id3v1("TAG", 3);
        // Six Cyrillic letters are 12 bytes in UTF-8; 3 + 30 + 95 gives the tag its fixed 128
        // bytes.
        id3v1 += QByteArray("Звонок", 12).leftJustified(30, '\0') + QByteArray(95, '\0');
        QTest::newRow("ID3v1 tag after the data") << good + id3v1 << 44100 << 2 << 16 << false << 44 << 17640;
        // The literal is split because the last \x00 would otherwise take the D of Doorbell as
        // another hex digit. The tag's size 0x15 counts a 10-byte frame header and 11 bytes of
        // content; with the tag's own 10-byte header that makes 31.
        QByteArray id3v2("ID3\x03\x00\x00\x00\x00\x00\x15TIT2\x00\x00\x00\x0B\x00\x00\x00" "Doorbell!!", 31);
        QTest::newRow("ID3v2 tag after the data") << good + id3v2 << 44100 << 2 << 16 << false << 44 << 17640;
        QTest::newRow("ID3v2 tag in a chunk after the data")
            << riff(fmtChunk({}) + chunk("data", tenth) + chunk("id3 ", id3v2)) << 44100 << 2 << 16 << false << 44
            << 17640;
        // The size bytes read 0x2274, or 8820, half of what follows. This size fits in the file,
        // so it is kept and the rest is not counted as sound.
        QTest::newRow("data chunk smaller than what follows")
            << riff(fmtChunk({}) + QByteArray("data\x74\x22\0\0", 8) + tenth) << 44100 << 2 << 16 << false << 44
            << 8820;

        // Rates the format fields make plain.
        QTest::newRow("byte rate 0") << wav({.byteRate = 0}, tenth) << 44100 << 2 << 16 << false << 44 << 17640;
        QTest::newRow("byte rate disagrees") << wav({.byteRate = 44100}, tenth) << 44100 << 2 << 16 << false << 44
                                             << 17640;
        QTest::newRow("block align disagrees") << wav({.blockAlign = 2}, tenth) << 44100 << 2 << 16 << false << 44
                                               << 17640;
        QTest::newRow("block align 0") << wav({.blockAlign = 0}, tenth) << 44100 << 2 << 16 << false << 44 << 17640;
    }

    void playsWhereTheSoundIsPlain()
    {
        QFETCH(QByteArray, bytes);
        const WavCheck result = check(bytes);
        QVERIFY2(result.verdict == WavVerdict::Playable, verdictName(result.verdict));
        // QTEST compares with the named column of the current row, whose type must match, hence
        // the int casts.
        QTEST(int(result.format.sampleRate), "rate");
        QTEST(int(result.format.channels), "channels");
        QTEST(int(result.format.bitsPerSample), "bits");
        QTEST(result.format.isFloat, "isFloat");
        QTEST(int(result.dataOffset), "dataOffset");
        QTEST(int(result.dataSize), "dataSize");
    }

    // The sounds the game ships must pass their own check.
    void theShippedSoundsPlay()
    {
        const QDir media(QStringLiteral(VOSTAL_SOURCE_DIR "/data/Media"));
        const QStringList names = media.entryList({QStringLiteral("*.wav")}, QDir::Files);
        // Guards the loop, which would pass on an empty or missing folder; the number has to
        // change when a sound is added or removed.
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
