#include "wav_check.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vostal {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM as stored in the file: 00000001-0000-0010-8000-00aa00389b71.
constexpr std::array<std::uint8_t, 16> kPcmSubformat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                        0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool isId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

struct Chunk {
    std::size_t offset = 0; // of its contents
    std::size_t size = 0;
    bool found = false;
};

// Reads the "fmt " chunk's contents into the check, or says why it cannot be played.
WavVerdict readFormat(std::span<const std::uint8_t> fmt, WavFormat& format)
{
    if (fmt.size() < 16)
        return WavVerdict::NoFormat;
    const std::uint16_t tag = le16(&fmt[0]);
    const std::uint16_t channels = le16(&fmt[2]);
    const std::uint32_t rate = le32(&fmt[4]);
    const std::uint32_t byteRate = le32(&fmt[8]);
    const std::uint16_t blockAlign = le16(&fmt[12]);
    const std::uint16_t bits = le16(&fmt[14]);
    if (tag == kFormatExtensible) {
        // cbSize 22: valid bits, channel mask, then the subformat's GUID.
        if (fmt.size() < 40 || le16(&fmt[16]) < 22)
            return WavVerdict::NotPcm;
        if (!std::equal(kPcmSubformat.begin(), kPcmSubformat.end(), fmt.begin() + 24))
            return WavVerdict::NotPcm;
        const std::uint16_t validBits = le16(&fmt[18]);
        if (validBits == 0 || validBits > bits)
            return WavVerdict::BadWidth;
    } else if (tag != kFormatPcm) {
        return WavVerdict::NotPcm;
    }
    if (rate < kWavMinRate || rate > kWavMaxRate)
        return WavVerdict::BadRate;
    if (channels == 0 || channels > kWavMaxChannels)
        return WavVerdict::BadChannels;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return WavVerdict::BadWidth;
    if (blockAlign != channels * (bits / 8) || byteRate != rate * blockAlign)
        return WavVerdict::BadWidth;
    format = {rate, channels, bits};
    return WavVerdict::Playable;
}

} // namespace

WavCheck checkWav(std::span<const std::uint8_t> file)
{
    WavCheck check;
    if (file.size() > kWavMaxBytes) {
        check.verdict = WavVerdict::TooLong;
        return check;
    }
    if (file.size() < 12) {
        check.verdict = WavVerdict::TooShort;
        return check;
    }
    if (!isId(&file[0], "RIFF") || !isId(&file[8], "WAVE")) {
        check.verdict = WavVerdict::NotRiffWave;
        return check;
    }
    if (std::size_t{le32(&file[4])} + 8 != file.size()) {
        check.verdict = WavVerdict::SizeMismatch;
        return check;
    }
    // Every chunk must lie inside the file; a missing pad byte after the last
    // one is common and harmless.
    Chunk fmt, data;
    std::size_t pos = 12;
    while (pos < file.size()) {
        if (file.size() - pos < 8) {
            check.verdict = WavVerdict::SizeMismatch;
            return check;
        }
        const std::size_t size = le32(&file[pos + 4]);
        if (size > file.size() - pos - 8) {
            check.verdict = WavVerdict::SizeMismatch;
            return check;
        }
        Chunk* known = isId(&file[pos], "fmt ") ? &fmt : isId(&file[pos], "data") ? &data : nullptr;
        if (known && !known->found)
            *known = {pos + 8, size, true};
        pos += 8 + size + (size & 1);
    }
    if (!fmt.found || (data.found && data.offset < fmt.offset)) {
        check.verdict = WavVerdict::NoFormat;
        return check;
    }
    check.verdict = readFormat(file.subspan(fmt.offset, fmt.size), check.format);
    if (check.verdict != WavVerdict::Playable)
        return check;
    const std::size_t frame = std::size_t{check.format.channels} * (check.format.bitsPerSample / 8);
    if (!data.found || data.size == 0 || data.size % frame != 0) {
        check.verdict = WavVerdict::NoData;
        return check;
    }
    check.dataOffset = data.offset;
    check.dataSize = data.size;
    return check;
}

const char* verdictName(WavVerdict verdict)
{
    switch (verdict) {
    case WavVerdict::Playable: return "playable";
    case WavVerdict::TooShort: return "too short";
    case WavVerdict::NotRiffWave: return "not RIFF/WAVE";
    case WavVerdict::SizeMismatch: return "sizes disagree with the file";
    case WavVerdict::NoFormat: return "no format";
    case WavVerdict::NotPcm: return "not integer PCM";
    case WavVerdict::BadRate: return "sample rate out of range";
    case WavVerdict::BadChannels: return "channel count out of range";
    case WavVerdict::BadWidth: return "sample width not played";
    case WavVerdict::NoData: return "no whole frame of sound";
    case WavVerdict::TooLong: return "too long";
    }
    return "?";
}

} // namespace vostal
