#include "sound_module.h"

#include "core/wav_check.h"

#include <pulse/channelmap.h>
#include <pulse/simple.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The server's buffer for our stream: small, so that a new sound cuts the old
// one off within a write, and large enough not to run dry on a busy machine.
constexpr auto kBufferLength = 100ms;
// One write: how often a newer sound is looked for while one plays.
constexpr auto kWriteLength = 20ms;
// A stream left open after its sound makes the next sound start sooner; closed
// when idle, so that it keeps no sound card awake.
constexpr auto kIdleClose = 3s;

std::size_t bytesFor(const pa_sample_spec& sampleType, std::chrono::milliseconds length)
{
    const std::size_t frame = pa_frame_size(&sampleType);
    return std::size_t{sampleType.rate} * static_cast<std::size_t>(length.count()) / 1000 * frame;
}

std::vector<std::uint8_t> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > vostal::kWavMaxBytes)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

pa_sample_spec sampleTypeOf(const vostal::WavFormat& format)
{
    pa_sample_spec sampleType{};
    switch (format.bitsPerSample) {
    case 8: sampleType.format = PA_SAMPLE_U8; break;
    case 16: sampleType.format = PA_SAMPLE_S16LE; break;
    case 24: sampleType.format = PA_SAMPLE_S24LE; break;
    default: sampleType.format = PA_SAMPLE_S32LE; break;
    }
    sampleType.rate = format.sampleRate;
    sampleType.channels = static_cast<std::uint8_t>(format.channels);
    return sampleType;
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

    void play(const std::string& path, std::uint64_t request)
    {
        const std::vector<std::uint8_t> file = readWholeFile(path);
        const vostal::WavCheck check = vostal::checkWav(file);
        if (check.verdict != vostal::WavVerdict::Playable)
            return;
        const pa_sample_spec sampleType = sampleTypeOf(check.format);
        const std::uint8_t* samples = file.data() + check.dataOffset;
        // A stream kept open may have lost its server meanwhile: then once more
        // on a new connection, so that a restarted server is used at once.
        const bool reused = stream_ && pa_sample_spec_equal(&sampleType, &sampleType_);
        if (!reused) {
            close();
            if (!open(sampleType, path))
                return;
        }
        if (write(samples, check.dataSize, request) || !reused || superseded(request))
            return;
        close();
        if (open(sampleType, path))
            write(samples, check.dataSize, request);
    }

    // Writes the sound and waits until its last sample has played. False when
    // the server failed; the stream is then closed.
    bool write(const std::uint8_t* samples, std::size_t size, std::uint64_t request)
    {
        const std::size_t step = bytesFor(sampleType_, kWriteLength);
        for (std::size_t done = 0; done < size; done += step) {
            if (superseded(request)) {
                pa_simple_flush(stream_, nullptr);
                return true;
            }
            const std::size_t length = size - done < step ? size - done : step;
            if (pa_simple_write(stream_, samples + done, length, nullptr) < 0) {
                close();
                return false;
            }
        }
        if (pa_simple_drain(stream_, nullptr) < 0) {
            close();
            return false;
        }
        return true;
    }

    bool open(const pa_sample_spec& sampleType, const std::string& path)
    {
        pa_channel_map map;
        pa_channel_map_init_extend(&map, sampleType.channels, PA_CHANNEL_MAP_WAVEEX);
        const auto length = static_cast<std::uint32_t>(bytesFor(sampleType, kBufferLength));
        const pa_buffer_attr buffer{static_cast<std::uint32_t>(-1), length, static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
        const std::string name = path.substr(path.find_last_of('/') + 1);
        stream_ = pa_simple_new(nullptr, "Vostal", PA_STREAM_PLAYBACK, nullptr, name.c_str(), &sampleType, &map,
                                &buffer, nullptr);
        sampleType_ = sampleType;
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
