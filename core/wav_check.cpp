/*
 * Decides whether a .wav file can be played and where its samples lie. checkWav walks the chunks
 * from the RIFF header, hands the first "fmt " chunk to readFormat, and stops at "data", where
 * locateData settles offset and size. The format must come first, because the data size is tested
 * against the frame size it gives. Each failure ends the walk with its own verdict, which the two
 * text functions at the end put into words. The in-memory overload wraps its bytes in a source and
 * takes the same path.
 */
#include "wav_check.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vostal {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The extensible header's subformat GUID after its first two bytes (which
// repeat the plain format tag): xxxx0000-0000-0010-8000-00aa00389b71.
constexpr std::array<std::uint8_t, 14> kSubformatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The most of a "fmt " chunk that is read: the extensible header.
constexpr std::size_t kFormatBytes = 40;

// Data sizes that writers to a pipe or a stream leave in the header, since
// they cannot go back to it: the data runs to the end of the file.
constexpr std::array<std::uint32_t, 4> kStreamingSizes = {0, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

// Assembling the value byte by byte makes the result independent of the machine's byte order and
// of alignment.
std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Bytes 44 AC 00 00 give 0xAC44, that is 44100. Each byte is widened before its shift, so the top
// one cannot run into a sign bit.
std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, as chunk names carry no terminator in the file; p must have that
// many.
bool isId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// The encoding the format tag names: PCM, float, or (for the extensible
// header) the one its subformat names; 0 for none the game plays.
std::uint16_t encodingOf(std::span<const std::uint8_t> fmt)
{
    // The caller has already made sure of 16 bytes. A plain tag is returned unjudged, and
    // readFormat turns down the ones it does not know.
    const std::uint16_t tag = le16(&fmt[0]);
    if (tag != kFormatExtensible)
        return tag;
    // cbSize 22: valid bits, channel mask, then the subformat's GUID.
    if (fmt.size() < 40 || le16(&fmt[16]) < 22)
        return 0;
    // The GUID fills bytes 24 to 39: its first two are the real format tag, and the other 14 must
    // match the fixed tail before that tag means anything.
    if (!std::equal(kSubformatTail.begin(), kSubformatTail.end(), fmt.begin() + 26))
        return 0;
    return le16(&fmt[24]);
}

// Reads the "fmt " chunk's contents into the check, or says why it cannot be
// played. Byte rate and block align are not read: they follow from the rest,
// and writers get them wrong.
WavVerdict readFormat(std::span<const std::uint8_t> fmt, WavFormat& format)
{
    if (fmt.size() < 16)
        return WavVerdict::NoFormat;
    const std::uint16_t encoding = encodingOf(fmt);
    const std::uint16_t channels = le16(&fmt[2]);
    const std::uint32_t rate = le32(&fmt[4]);
    const std::uint16_t bits = le16(&fmt[14]);
    if (encoding != kFormatPcm && encoding != kFormatFloat)
        return WavVerdict::NotPcm;
    if (le16(&fmt[0]) == kFormatExtensible) {
        // Valid bits may be fewer than the container holds, so 24 valid bits in 32-bit samples
        // pass. The width kept in the format is the container's, which is what the frame size
        // depends on.
        const std::uint16_t validBits = le16(&fmt[18]);
        if (validBits == 0 || validBits > bits)
            return WavVerdict::BadWidth;
    }
    if (rate < kWavMinRate || rate > kWavMaxRate)
        return WavVerdict::BadRate;
    if (channels == 0 || channels > kWavMaxChannels)
        return WavVerdict::BadChannels;
    const bool isFloat = encoding == kFormatFloat;
    // Float is taken at 32 bits only, while integers may have any of the four widths.
    if (isFloat ? bits != 32 : bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return WavVerdict::BadWidth;
    // Written only once every test has passed, so a refused format leaves the caller's defaults in
    // place.
    format = {rate, channels, bits, isFloat};
    return WavVerdict::Playable;
}

// Where the samples are, given the data chunk's header at pos.
WavVerdict locateData(std::uint64_t fileSize, std::uint64_t pos, std::uint32_t claimed, WavCheck& check)
{
    // The caller has read the full 8-byte chunk header, so offset is at most fileSize and the
    // subtraction below cannot wrap.
    const std::uint64_t offset = pos + 8;
    const std::uint64_t held = fileSize - offset;
    std::uint64_t size = claimed;
    // The three large placeholders exceed kWavMaxBytes, so they can never be a true size here. A
    // claim of 0 is also read as "to the end", even when other chunks follow it.
    if (std::find(kStreamingSizes.begin(), kStreamingSizes.end(), claimed) != kStreamingSizes.end())
        size = held;
    else if (claimed > held)
        return WavVerdict::DataPastEnd;
    // Reached with 0 only when a placeholder size meets a file that ends right after the chunk
    // header.
    if (size == 0)
        return WavVerdict::NoData;
    // The divisor is not zero, since an accepted format has at least one channel and 8 bits. In
    // 16-bit stereo a frame is 4 bytes, so 10 bytes of data are refused.
    if (size % check.format.frameBytes() != 0)
        return WavVerdict::PartialFrame;
    check.dataOffset = offset;
    check.dataSize = size;
    return WavVerdict::Playable;
}

class MemorySource final : public WavSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override
    {
        // Comparing with what remains after offset avoids the sum offset + size, which could
        // overflow.
        if (offset > bytes_.size() || into.size() > bytes_.size() - offset)
            return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
        return true;
    }

private:
    // A view, not a copy: the bytes must outlive the source.
    std::span<const std::uint8_t> bytes_;
};

} // namespace

WavCheck checkWav(WavSource& file)
{
    WavCheck check;
    const std::uint64_t size = file.size();
    std::array<std::uint8_t, 12> riff{};
    // Tested before any read, so an oversized file costs only its size query.
    if (size > kWavMaxBytes) {
        check.verdict = WavVerdict::TooLong;
        return check;
    }
    if (size < riff.size() || !file.read(0, riff)) {
        check.verdict = WavVerdict::TooShort;
        return check;
    }
    if (!isId(&riff[0], "RIFF") || !isId(&riff[8], "WAVE")) {
        check.verdict = WavVerdict::NotRiffWave;
        return check;
    }

    // Chunk by chunk up to the data; what follows it is none of the sound's.
    bool formatSeen = false;
    std::uint64_t pos = riff.size();
    for (;;) {
        std::array<std::uint8_t, 8> header{};
        // Ending exactly on a chunk boundary means there was no data chunk; 1 to 7 leftover bytes
        // count as a cut header instead.
        if (pos == size) {
            check.verdict = formatSeen ? WavVerdict::NoData : WavVerdict::NoFormat;
            return check;
        }
        if (size - pos < header.size() || !file.read(pos, header)) {
            check.verdict = WavVerdict::HeaderCut;
            return check;
        }
        const std::uint32_t chunkSize = le32(&header[4]);
        // Handled before the general size test below, which would otherwise report a streaming
        // placeholder as a cut header.
        if (isId(&header[0], "data")) {
            check.verdict = formatSeen ? locateData(size, pos, chunkSize, check) : WavVerdict::NoFormat;
            return check;
        }
        // The header is known to fit, so the right side cannot wrap.
        if (chunkSize > size - pos - header.size()) {
            check.verdict = WavVerdict::HeaderCut;
            return check;
        }
        // Only the first format chunk counts; a later one is skipped like an unknown chunk.
        if (isId(&header[0], "fmt ") && !formatSeen) {
            std::array<std::uint8_t, kFormatBytes> fmt{};
            // A longer chunk is read only as far as the extensible header goes, and a shorter one
            // keeps its true length so that readFormat can refuse it.
            const std::size_t length = std::min<std::size_t>(chunkSize, fmt.size());
            file.read(pos + header.size(), std::span(fmt).first(length));
            check.verdict = readFormat(std::span(fmt).first(length), check.format);
            if (check.verdict != WavVerdict::Playable)
                return check;
            formatSeen = true;
        }
        // Chunks are padded to even length: one of 5 bytes advances 8 + 5 + 1 = 14.
        pos += header.size() + chunkSize + (chunkSize & 1);
        // An odd last chunk without its pad byte would put pos one past the end. Clamping keeps
        // size - pos from wrapping and lets the end test match.
        pos = std::min(pos, size);
    }
}

WavCheck checkWav(std::span<const std::uint8_t> file)
{
    MemorySource source(file);
    return checkWav(source);
}

const char* verdictName(WavVerdict verdict)
{
    // There is no default case, so a compiler can warn about a verdict without a name; the final
    // return answers values outside the enum.
    switch (verdict) {
    case WavVerdict::Playable: return "playable";
    case WavVerdict::TooShort: return "too short";
    case WavVerdict::NotRiffWave: return "not RIFF/WAVE";
    case WavVerdict::HeaderCut: return "header cut off";
    case WavVerdict::NoFormat: return "no format";
    case WavVerdict::NotPcm: return "not PCM";
    case WavVerdict::BadRate: return "sample rate out of range";
    case WavVerdict::BadChannels: return "channel count out of range";
    case WavVerdict::BadWidth: return "sample width not played";
    case WavVerdict::NoData: return "no data";
    case WavVerdict::DataPastEnd: return "data past the end";
    case WavVerdict::PartialFrame: return "partial frame";
    case WavVerdict::TooLong: return "too long";
    }
    return "?";
}

const char* verdictReason(WavVerdict verdict)
{
    // The limits are spelled out in these texts, so a change to kWavMinRate, kWavMaxRate,
    // kWavMaxChannels or kWavMaxBytes must be repeated here.
    switch (verdict) {
    case WavVerdict::Playable: return "playable";
    case WavVerdict::TooShort: return "too short to be a WAV file";
    case WavVerdict::NotRiffWave: return "not a WAV file (no RIFF/WAVE header)";
    case WavVerdict::HeaderCut: return "its header is cut off by the end of the file";
    case WavVerdict::NoFormat: return "no format chunk before the sound";
    case WavVerdict::NotPcm:
        return "compressed or coded sound (a-law, ADPCM, MP3...); convert it with: sox in.wav -b 16 out.wav";
    case WavVerdict::BadRate:
        return "sample rate outside 8000 to 192000 Hz; convert it with: sox in.wav -r 44100 out.wav";
    case WavVerdict::BadChannels: return "more than 8 channels, or none";
    case WavVerdict::BadWidth:
        return "samples neither 8, 16, 24 nor 32-bit integers nor 32-bit float; convert it with: "
               "sox in.wav -b 16 out.wav";
    case WavVerdict::NoData: return "no sound in it (no data chunk, or an empty one)";
    case WavVerdict::DataPastEnd: return "the file is cut short: its data chunk claims more than the file holds";
    case WavVerdict::PartialFrame: return "the file is cut short inside its last sample";
    case WavVerdict::TooLong: return "longer than 64 MiB";
    }
    return "?";
}

} // namespace vostal
