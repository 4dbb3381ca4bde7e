#include "sound/sound_module.h"

#include "core/wav_check.h"

#include <pulse/channelmap.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The server's buffer for our stream: large enough not to run dry when this
// thread waits its turn on a busy machine (100 ms did, with both cores busy:
// gaps of 10 to 150 ms in the sound). A new sound still cuts the old one off
// within a write, since what the server holds of it is flushed.
constexpr auto kBufferLength = 500ms;
// One write: how often a newer sound is looked for while one plays.
constexpr auto kWriteLength = 20ms;
// How much of a sound the server holds before it starts playing it: more than
// PipeWire's processing period (1024 frames, 23 ms at 44100 Hz), or the start
// of a sound comes with a gap; little enough not to delay it (the file is read
// far faster).
constexpr auto kStartLength = 100ms;
// A stream left open after its sound makes the next sound start sooner; closed
// when idle, so that it keeps no sound card awake.
constexpr auto kIdleClose = 3s;

std::size_t bytesFor(const pa_sample_spec& sampleType, std::chrono::milliseconds length)
{
    const std::size_t frame = pa_frame_size(&sampleType);
    return std::size_t{sampleType.rate} * static_cast<std::size_t>(length.count()) / 1000 * frame;
}

// A sound file, open for reading in pieces: a big file costs no more memory,
// and no longer to start, than a short one. The chunk headers the check reads
// one by one come from a small window of the file.
class SoundFile final : public vostal::WavSource {
public:
    explicit SoundFile(const std::string& path)
    {
        // Not blocking, so that a FIFO by a sound's name cannot hang the thread;
        // only an ordinary file is read.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat status {};
        if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
            error_ = std::strerror(errno);
        } else if (!S_ISREG(status.st_mode)) {
            error_ = "not an ordinary file";
        } else {
            size_ = static_cast<std::uint64_t>(status.st_size);
            return;
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    ~SoundFile() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Why it cannot be read; null if it can.
    const char* error() const { return fd_ < 0 ? error_ : nullptr; }

    std::uint64_t size() const override { return size_; }

    bool read(std::uint64_t offset, std::span<std::uint8_t> into) override
    {
        if (into.size() <= window_.size()) {
            if (offset < windowOffset_ || offset + into.size() > windowOffset_ + windowLength_) {
                windowOffset_ = offset;
                windowLength_ = readAt(offset, window_);
            }
            if (offset + into.size() > windowOffset_ + windowLength_)
                return false;
            std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(offset - windowOffset_), into.size(),
                        into.begin());
            return true;
        }
        return readAt(offset, into) == into.size();
    }

private:
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into)
    {
        std::size_t done = 0;
        while (fd_ >= 0 && done < into.size()) {
            const ssize_t got =
                ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    int fd_ = -1;
    const char* error_ = nullptr;
    std::uint64_t size_ = 0;
    std::array<std::uint8_t, 4096> window_{};
    std::uint64_t windowOffset_ = 0;
    std::size_t windowLength_ = 0;
};

// What the server is sent. 8-bit sound goes as 16-bit: an 8-bit stream that
// runs dry between sounds is filled by PipeWire's Pulse server with 0x00, which
// in unsigned samples is the most negative level, not silence; 16-bit fills
// with true silence on every server.
pa_sample_spec sampleTypeOf(const vostal::WavFormat& format)
{
    pa_sample_spec sampleType{};
    switch (format.bitsPerSample) {
    case 8:
    case 16: sampleType.format = PA_SAMPLE_S16LE; break;
    case 24: sampleType.format = PA_SAMPLE_S24LE; break;
    default: sampleType.format = format.isFloat ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S32LE; break;
    }
    sampleType.rate = format.sampleRate;
    sampleType.channels = static_cast<std::uint8_t>(format.channels);
    return sampleType;
}

// Unsigned 8-bit samples widened in place to signed 16-bit ones: piece holds
// count 8-bit samples and has room for count 16-bit ones.
void widenUnsigned8(std::vector<std::uint8_t>& piece, std::size_t count)
{
    for (std::size_t i = count; i-- > 0;) {
        const auto sample = static_cast<std::int16_t>((piece[i] - 128) * 256);
        const auto bits = static_cast<std::uint16_t>(sample);
        piece[2 * i] = static_cast<std::uint8_t>(bits & 0xFF);
        piece[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8);
    }
}

// A file name as it can be shown on a terminal: bytes that are not printable
// UTF-8 (control characters, a name in another code page) as \xNN.
std::string printableName(const std::string& name)
{
    std::string shown;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char lead = byte(i);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        bool valid = length > 0 && i + length <= name.size() && lead >= 0x20 && lead != 0x7F;
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (byte(i + k) & 0xC0) == 0x80;
        if (valid && length > 1) {
            const unsigned char second = byte(i + 1);
            valid = !(lead == 0xC2 && second < 0xA0) && !(lead == 0xE0 && second < 0xA0) &&
                    !(lead == 0xED && second > 0x9F) && !(lead == 0xF0 && second < 0x90) &&
                    !(lead == 0xF4 && second > 0x8F);
        }
        if (valid) {
            shown.append(name, i, length);
            i += length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
            shown += escaped;
            ++i;
        }
    }
    return shown;
}

// Plays one sound at a time on a thread of its own. The caller only leaves the
// name of the next sound and returns: every call that can wait on the server
// (connecting, writing, draining) runs here, never under the lock.
class SoundThread {
public:
    SoundThread()
    {
        std::thread([this] { run(); }).detach();
    }

    void request(std::string path)
    {
        {
            const std::lock_guard lock(mutex_);
            pending_ = std::move(path);
            ++requested_;
        }
        wake_.notify_one();
    }

    bool busy()
    {
        const std::lock_guard lock(mutex_);
        return requested_ != taken_ || playing_;
    }

private:
    bool superseded(std::uint64_t request)
    {
        const std::lock_guard lock(mutex_);
        return requested_ != request;
    }

    void run()
    {
        for (;;) {
            std::string path;
            std::uint64_t request = 0;
            {
                std::unique_lock lock(mutex_);
                const auto asked = [this] { return requested_ != taken_; };
                if (stream_ && !wake_.wait_for(lock, kIdleClose, asked)) {
                    lock.unlock();
                    close();
                    continue;
                }
                wake_.wait(lock, asked);
                path = std::move(pending_);
                request = taken_ = requested_;
                playing_ = true;
            }
            play(path, request);
            const std::lock_guard lock(mutex_);
            playing_ = false;
        }
    }

    // Says once per file and reason, on standard error, why a file is not
    // played: the player hears nothing, and a click more must not repeat it.
    void refuse(const std::string& path, const char* reason)
    {
        if (!refused_.insert(path + '\n' + reason).second)
            return;
        std::fprintf(stderr, "vostal: sound %s not played: %s\n", printableName(path).c_str(), reason);
    }

    void play(const std::string& path, std::uint64_t request)
    {
        SoundFile file(path);
        if (const char* error = file.error()) {
            refuse(path, error);
            return;
        }
        const vostal::WavCheck check = vostal::checkWav(file);
        if (check.verdict != vostal::WavVerdict::Playable) {
            refuse(path, vostal::verdictReason(check.verdict));
            return;
        }
        const pa_sample_spec sampleType = sampleTypeOf(check.format);
        // A stream of another sample type is never reused: its samples would
        // play at the wrong speed or as noise.
        const bool reused = stream_ && pa_sample_spec_equal(&sampleType, &sampleType_);
        if (!reused) {
            close();
            if (!open(sampleType, path))
                return;
        }
        // A stream kept open may have lost its server meanwhile: then once more
        // on a new connection, so that a restarted server is used at once.
        if (write(file, check, request) || !reused || superseded(request))
            return;
        close();
        if (open(sampleType, path))
            write(file, check, request);
    }

    // Sends the sound piece by piece and waits until its last sample has
    // played; a newer click flushes what the server holds of it. False when the
    // server failed; the stream is then closed.
    bool write(SoundFile& file, const vostal::WavCheck& check, std::uint64_t request)
    {
        const std::size_t fileFrame = check.format.frameBytes();
        const std::size_t sentFrame = pa_frame_size(&sampleType_);
        const std::size_t frames = bytesFor(sampleType_, kWriteLength) / sentFrame;
        std::vector<std::uint8_t> piece(frames * std::max(fileFrame, sentFrame));
        const std::uint64_t size = check.dataSize;
        std::uint64_t sentTotal = 0;
        for (std::uint64_t done = 0; done < size;) {
            if (superseded(request)) {
                pa_simple_flush(stream_, nullptr);
                return true;
            }
            const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(frames * fileFrame, size - done));
            // A file cut short while it plays ends the sound there.
            if (!file.read(check.dataOffset + done, std::span(piece).first(length)))
                break;
            done += length;
            std::size_t sent = length;
            if (check.format.bitsPerSample == 8) {
                widenUnsigned8(piece, length);
                sent = 2 * length;
            }
            if (pa_simple_write(stream_, piece.data(), sent, nullptr) < 0) {
                close();
                return false;
            }
            sentTotal += sent;
        }
        // A sound shorter than the start level is padded with silence to it.
        const std::size_t startBytes = bytesFor(sampleType_, kStartLength);
        if (sentTotal < startBytes) {
            const std::vector<std::uint8_t> silence(startBytes - sentTotal, 0);
            if (pa_simple_write(stream_, silence.data(), silence.size(), nullptr) < 0) {
                close();
                return false;
            }
        }
        if (pa_simple_drain(stream_, nullptr) < 0) {
            close();
            return false;
        }
        // PipeWire's Pulse server ends a drain by playing out the server's whole
        // last period, padded with silence, so the stream's read position runs
        // ahead of what was written by up to a period (23 ms): the next sound
        // written to it would lose that much of its start. The flush brings the
        // write position level with the read one, and the next sound waits for
        // its start level again, as on a new stream.
        if (pa_simple_flush(stream_, nullptr) < 0) {
            close();
            return false;
        }
        return true;
    }

    bool open(const pa_sample_spec& sampleType, const std::string& path)
    {
        pa_channel_map map;
        pa_channel_map_init_extend(&map, sampleType.channels, PA_CHANNEL_MAP_WAVEEX);
        // Playback starts at kStartLength, not at the whole buffer: a sound
        // shorter than the buffer is not left waiting for its drain (PipeWire's
        // Pulse server never starts such a stream again once it has run dry).
        const auto length = static_cast<std::uint32_t>(bytesFor(sampleType, kBufferLength));
        const auto start = static_cast<std::uint32_t>(bytesFor(sampleType, kStartLength));
        const pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), length, start, static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1)};
        const std::string name = path.substr(path.find_last_of('/') + 1);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Vostal", PA_STREAM_PLAYBACK, nullptr, name.c_str(), &sampleType, &map,
                                &buffer, &error);
        sampleType_ = sampleType;
        // A server that is there but will not take the sound's format is the
        // player's to know about; a missing one is not news at every click.
        if (!stream_ && error == PA_ERR_NOTSUPPORTED)
            refuse(path, "the sound server does not take its sample format");
        return stream_ != nullptr;
    }

    void close()
    {
        if (stream_)
            pa_simple_free(stream_);
        stream_ = nullptr;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;         // guarded by mutex_
    std::uint64_t requested_ = 0; // guarded by mutex_
    std::uint64_t taken_ = 0;     // guarded by mutex_
    bool playing_ = false;        // guarded by mutex_
    // The thread's own.
    pa_simple* stream_ = nullptr;
    pa_sample_spec sampleType_{};
    std::set<std::string> refused_;
};

SoundThread& sounds()
{
    // Made at the first sound and never destroyed: its thread may be waiting on
    // a hung server when the game ends, and must not hold up the exit.
    static SoundThread* const thread = new SoundThread;
    return *thread;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void vostal_sound_play(const char* path)
{
    sounds().request(path);
}

// For tests and benchmarks: whether a sound is still asked for or playing.
extern "C" __attribute__((visibility("default"))) bool vostal_sound_busy()
{
    return sounds().busy();
}

// The signature the game calls it by.
static_assert(std::is_same_v<decltype(&vostal_sound_play), vostal::ui::PlayWavFunction>);
