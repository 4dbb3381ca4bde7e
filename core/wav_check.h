#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vostal {

// Which .wav files the game plays: a RIFF/WAVE file whose sizes agree with the
// file, integer PCM (plain or in the extensible header) of 8, 16, 24 or 32 bits,
// 1 to 8 channels at 8000 to 192000 Hz, with at least one whole frame of sound.
// Anything else is skipped in silence, so a broken file never reaches the
// sound server.
inline constexpr std::uint32_t kWavMinRate = 8000;
inline constexpr std::uint32_t kWavMaxRate = 192000;
inline constexpr std::uint16_t kWavMaxChannels = 8;
// Longer files are not read at all: a sound effect, not an album.
inline constexpr std::size_t kWavMaxBytes = 64u * 1024 * 1024;

enum class WavVerdict {
    Playable,
    TooShort,     // smaller than a RIFF header
    NotRiffWave,  // no "RIFF" ... "WAVE" at the start
    SizeMismatch, // the RIFF size or a chunk's size disagrees with the file
    NoFormat,     // no "fmt " chunk before the data, or one too short
    NotPcm,       // float, a-law, ADPCM, an extensible header with another subformat...
    BadRate,      // outside kWavMinRate..kWavMaxRate
    BadChannels,  // 0 or more than kWavMaxChannels
    BadWidth,     // sample width not 8/16/24/32, or frame and byte rates that disagree
    NoData,       // no "data" chunk, no whole frame, or a partial frame
    TooLong,      // more than kWavMaxBytes
};

struct WavFormat {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0; // the container width: 8, 16, 24 or 32
};

struct WavCheck {
    WavVerdict verdict = WavVerdict::TooShort;
    WavFormat format;
    std::size_t dataOffset = 0; // the samples, within the file's bytes
    std::size_t dataSize = 0;   // a whole number of frames
};

// Checks a whole .wav file's bytes.
WavCheck checkWav(std::span<const std::uint8_t> file);

// A short English word for logs and test output.
const char* verdictName(WavVerdict verdict);

} // namespace vostal
