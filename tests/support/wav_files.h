#pragma once

// WAV files made byte by byte for the tests: good ones, and the broken kinds a
// player may drop into the sound folder.

#include "core/wav_check.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace vostal::test {

inline void putLe(QByteArray& bytes, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

struct WavFields {
    std::uint16_t tag = 1; // 1 PCM, 2 ADPCM, 3 float, 6 a-law, 0xFFFE extensible
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    // Derived from the above unless set.
    std::int64_t blockAlign = -1;
    std::int64_t byteRate = -1;
    // For the extensible header: its subformat's first two bytes (1 PCM, 3 float).
    std::uint16_t subformat = 1;
    std::uint16_t extraSize = 22;
};

// The "fmt " chunk.
inline QByteArray fmtChunk(const WavFields& f)
{
    const bool extensible = f.tag == 0xFFFE;
    const std::uint32_t blockAlign = f.blockAlign >= 0 ? std::uint32_t(f.blockAlign) : f.channels * (f.bits / 8u);
    const std::uint32_t byteRate = f.byteRate >= 0 ? std::uint32_t(f.byteRate) : f.rate * blockAlign;
    QByteArray chunk("fmt ");
    putLe(chunk, extensible ? 40 : 16, 4);
    putLe(chunk, f.tag, 2);
    putLe(chunk, f.channels, 2);
    putLe(chunk, f.rate, 4);
    putLe(chunk, byteRate, 4);
    putLe(chunk, blockAlign, 2);
    putLe(chunk, f.bits, 2);
    if (extensible) {
        putLe(chunk, f.extraSize, 2);
        putLe(chunk, f.bits, 2); // valid bits
        putLe(chunk, 0x3, 4);    // front left and right
        putLe(chunk, f.subformat, 2);
        chunk.append(QByteArray::fromHex("000000001000800000aa00389b71"));
    }
    return chunk;
}

inline QByteArray chunk(const char* id, const QByteArray& contents)
{
    QByteArray bytes(id, 4);
    putLe(bytes, std::uint32_t(contents.size()), 4);
    bytes.append(contents);
    if (contents.size() % 2)
        bytes.append('\0');
    return bytes;
}

// RIFF/WAVE around the chunks, with the RIFF size that agrees with them.
inline QByteArray riff(const QByteArray& chunks)
{
    QByteArray bytes("RIFF");
    putLe(bytes, std::uint32_t(chunks.size() + 4), 4);
    bytes.append("WAVE");
    bytes.append(chunks);
    return bytes;
}

inline QByteArray wav(const WavFields& f, const QByteArray& samples)
{
    return riff(fmtChunk(f) + chunk("data", samples));
}

// 16-bit samples at one level, alternating in sign: a sound whose every sample
// can be told apart from silence and from any other level.
inline QByteArray levelSamples(int frames, int channels, std::int16_t level)
{
    QByteArray samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            putLe(samples, std::uint16_t(i % 2 ? level : -level), 2);
    return samples;
}

inline QByteArray withLe32At(QByteArray bytes, int offset, std::uint32_t value)
{
    QByteArray field;
    putLe(field, value, 4);
    bytes.replace(offset, 4, field);
    return bytes;
}

struct BrokenWav {
    const char* name;
    QByteArray bytes;
    WavVerdict verdict;
};

// The kinds of file that must not be played: each with the sound it would
// have, had its header been right, so that only the header is at fault.
inline QList<BrokenWav> brokenWavs()
{
    const QByteArray tenth = QByteArray(17640, '\x11'); // 0.1 s of 16-bit stereo at 44100 Hz
    const QByteArray good = wav({}, tenth);
    QByteArray randomBytes;
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        randomBytes.append(char(x >> 24));
    }
    const int dataSizeAt = 40; // in a plain 44-byte header
    return {
        {"empty", QByteArray(), WavVerdict::TooShort},
        {"header only", wav({}, QByteArray()), WavVerdict::NoData},
        {"no data chunk", riff(fmtChunk({})), WavVerdict::NoData},
        {"truncated", good.left(good.size() - 1000), WavVerdict::DataPastEnd},
        {"truncated, RIFF size mended", withLe32At(good.left(good.size() - 1000), 4, good.size() - 1008),
         WavVerdict::DataPastEnd},
        {"data claims 4 bytes more", withLe32At(good, dataSizeAt, 17644), WavVerdict::DataPastEnd},
        {"data claims 1 byte more, RIFF size too", withLe32At(withLe32At(good, dataSizeAt, 17641), 4, good.size() - 7),
         WavVerdict::DataPastEnd},
        {"cut inside the last frame", good.left(good.size() - 1), WavVerdict::DataPastEnd},
        {"cut inside the last frame, sizes mended",
         withLe32At(withLe32At(good.left(good.size() - 1), dataSizeAt, 17639), 4, good.size() - 9),
         WavVerdict::PartialFrame},
        {"streaming sizes, cut inside the last frame",
         withLe32At(withLe32At(good.left(good.size() - 2), dataSizeAt, 0xFFFFFFFF), 4, 0xFFFFFFFF),
         WavVerdict::PartialFrame},
        {"partial frame", wav({}, QByteArray(17641, '\x11')), WavVerdict::PartialFrame},
        {"rate 0", wav({.rate = 0}, tenth), WavVerdict::BadRate},
        {"rate 1", wav({.rate = 1}, tenth), WavVerdict::BadRate},
        {"rate 49", wav({.rate = 49}, tenth), WavVerdict::BadRate},
        {"rate 7999", wav({.rate = 7999}, tenth), WavVerdict::BadRate},
        {"rate 192001", wav({.rate = 192001}, tenth), WavVerdict::BadRate},
        {"0 channels", wav({.channels = 0, .blockAlign = 2, .byteRate = 88200}, tenth), WavVerdict::BadChannels},
        {"9 channels", wav({.channels = 9}, QByteArray(18 * 100, '\x11')), WavVerdict::BadChannels},
        {"12-bit", wav({.bits = 12, .blockAlign = 4, .byteRate = 176400}, tenth), WavVerdict::BadWidth},
        {"64-bit float", wav({.tag = 3, .bits = 64}, tenth), WavVerdict::BadWidth},
        {"a-law", wav({.tag = 6, .bits = 8}, tenth), WavVerdict::NotPcm},
        {"ADPCM", wav({.tag = 2, .bits = 4, .blockAlign = 1024, .byteRate = 44359}, tenth), WavVerdict::NotPcm},
        {"extensible a-law", wav({.tag = 0xFFFE, .bits = 8, .subformat = 6}, tenth), WavVerdict::NotPcm},
        {"extensible, no extension", wav({.tag = 0xFFFE, .extraSize = 0}, tenth), WavVerdict::NotPcm},
        {"data before format", riff(chunk("data", tenth) + fmtChunk({})), WavVerdict::NoFormat},
        {"format chunk too short", riff(chunk("fmt ", fmtChunk({}).mid(8, 14)) + chunk("data", tenth)),
         WavVerdict::NoFormat},
        {"chunk header cut off", riff(fmtChunk({}) + QByteArray("LIS", 3)), WavVerdict::HeaderCut},
        {"chunk before the data runs past the end",
         riff(fmtChunk({}) + QByteArray("LIST\x00\x00\x10\x00", 8) + QByteArray(100, 'x') + chunk("data", tenth)),
         WavVerdict::HeaderCut},
        {"random bytes", randomBytes, WavVerdict::NotRiffWave},
        {"text", QStringLiteral("Это не звук, а текст.\n").toUtf8(), WavVerdict::NotRiffWave},
        {"RIFF of another kind", riff(chunk("avih", QByteArray(56, '\0'))).replace(8, 4, "AVI "),
         WavVerdict::NotRiffWave},
    };
}

} // namespace vostal::test
