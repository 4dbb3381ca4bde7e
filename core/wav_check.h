#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vostal {

// Which .wav files the game plays: what paplay and aplay play, wherever the
// sound can be located without guessing.
//
// Played: PCM of 8, 16, 24 or 32 integer bits or 32-bit float (plain or in the
// extensible header), 1 to 8 channels at 8000 to 192000 Hz. The sizes that
// writers get wrong in ordinary ways are not trusted: the RIFF size (left at
// 0xFFFFFFFF by a writer to a pipe, off by the pad byte, the file's length...)
// is not used at all; a data size that streaming writers leave as a placeholder
// (0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF) means "to the end of the file";
// anything after the data (its pad byte or not, tags, other chunks, stray
// bytes) is left alone; byte rate and block align are worked out from the
// channels, rate and bits.
//
// Refused: no format chunk before the data, another encoding, a rate, channel
// count or width outside the list, a chunk header cut off by the end of the
// file, no data, a data chunk that claims more bytes than the file holds, and
// data that ends inside a frame (a file cut short is never played as if its
// broken end were the sound's end).
inline constexpr std::uint32_t kWavMinRate = 8000;
inline constexpr std::uint32_t kWavMaxRate = 192000;
inline constexpr std::uint16_t kWavMaxChannels = 8;
// Longer files are not played: a sound effect, not an album.
inline constexpr std::uint64_t kWavMaxBytes = 64u * 1024 * 1024;

enum class WavVerdict {
    Playable,
    TooShort,      // smaller than a RIFF header
    NotRiffWave,   // no "RIFF" ... "WAVE" at the start
    HeaderCut,     // a chunk before the sound runs past the end of the file
    NoFormat,      // no "fmt " chunk before the data, or one too short
    NotPcm,        // a-law, ADPCM, MP3, an extensible header with another subformat...
    BadRate,       // outside kWavMinRate..kWavMaxRate
    BadChannels,   // 0 or more than kWavMaxChannels
    BadWidth,      // not 8/16/24/32-bit integers nor 32-bit float
    NoData,        // no "data" chunk, or an empty one
    DataPastEnd,   // the data chunk claims more bytes than the file holds
    PartialFrame,  // the data ends inside a frame
    TooLong,       // more than kWavMaxBytes
};

struct WavFormat {
    std::uint32_t sampleRate = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0; // the container width: 8, 16, 24 or 32
    bool isFloat = false;            // 32-bit IEEE float rather than integers

    std::size_t frameBytes() const { return std::size_t{channels} * (bitsPerSample / 8u); }
};

struct WavCheck {
    WavVerdict verdict = WavVerdict::TooShort;
    WavFormat format;
    std::uint64_t dataOffset = 0; // the samples, within the file
    std::uint64_t dataSize = 0;   // a whole number of frames
};

// Where the check reads a file: all of it in memory, or an open file read in
// pieces, so that a big file is never read whole to be checked.
class WavSource {
public:
    virtual ~WavSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads into.size() bytes at offset; false if the file has fewer there.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
};

// Checks a .wav file, reading only its chunk headers and its format.
WavCheck checkWav(WavSource& file);
// The same for a whole file's bytes.
WavCheck checkWav(std::span<const std::uint8_t> file);

// A short English word for logs and test output.
const char* verdictName(WavVerdict verdict);

// Why a file is not played, in a sentence for the player, with what to do
// about it where something can be done.
const char* verdictReason(WavVerdict verdict);

} // namespace vostal
