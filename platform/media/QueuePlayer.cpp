#include "platform/media/QueuePlayer.hpp"

#include <algorithm>
#include <cmath>

#ifdef VARNEL_HAVE_PULSE
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#endif

namespace media {
namespace {
std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<QueuePlayer>& slot() {
    static auto* s = new std::shared_ptr<QueuePlayer>();
    return *s;
}
} // namespace

std::shared_ptr<QueuePlayer> QueuePlayer::shared() {
    std::lock_guard guard(slotMutex());
    if (!slot()) slot() = std::make_shared<SystemQueuePlayer>();
    return slot();
}

void QueuePlayer::setShared(std::shared_ptr<QueuePlayer> player) {
    std::lock_guard guard(slotMutex());
    slot() = std::move(player);
}

bool SystemQueuePlayer::hasAudioBackend() {
#ifdef VARNEL_HAVE_PULSE
    return true;
#else
    return false;
#endif
}

std::optional<SystemQueuePlayer::Decoded> SystemQueuePlayer::decode(const std::filesystem::path& file) {
#ifdef VARNEL_HAVE_PULSE
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return std::nullopt;
    Decoded out;
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    // Feedback sounds are short; anything past ten seconds is not one.
    const sf_count_t maxFrames = static_cast<sf_count_t>(info.samplerate) * 10;
    if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.frames > maxFrames) {
        sf_close(sf);
        return std::nullopt;
    }
    out.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t read = sf_readf_short(sf, out.samples.data(), info.frames);
    sf_close(sf);
    out.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
    return out;
#else
    (void)file;
    return std::nullopt;
#endif
}

SystemQueuePlayer::SystemQueuePlayer() {
    if (hasAudioBackend()) worker_ = std::thread([this] { run(); });
}

SystemQueuePlayer::~SystemQueuePlayer() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
        ++generation_;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SystemQueuePlayer::removeAllItems() {
    std::lock_guard guard(mutex_);
    queue_.clear();
    playing_ = false;
    ++generation_; // cuts off what is sounding
}

void SystemQueuePlayer::insert(const std::filesystem::path& item) {
    std::lock_guard guard(mutex_);
    queue_.push_back(item);
}

void SystemQueuePlayer::setVolume(float volume) {
    std::lock_guard guard(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SystemQueuePlayer::play() {
    {
        std::lock_guard guard(mutex_);
        playing_ = true;
    }
    changed_.notify_all();
}

void SystemQueuePlayer::run() {
#ifdef VARNEL_HAVE_PULSE
    for (;;) {
        std::filesystem::path item;
        float volume;
        unsigned generation;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || (playing_ && !queue_.empty()); });
            if (stopping_) return;
            item = queue_.front();
            queue_.pop_front();
            volume = volume_;
            generation = generation_;
        }
        auto decoded = decode(item);
        if (!decoded || decoded->samples.empty()) continue;
        for (auto& s : decoded->samples)
            s = static_cast<std::int16_t>(std::lround(s * volume));
        pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(decoded->sampleRate),
                            static_cast<std::uint8_t>(decoded->channels)};
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "Varnel", PA_STREAM_PLAYBACK, nullptr, "feedback", &spec,
                                          nullptr, nullptr, &error);
        if (!stream) continue; // no server: silent
        const std::size_t chunk =
            static_cast<std::size_t>(decoded->sampleRate / 50) * decoded->channels; // 20 ms
        bool cut = false;
        for (std::size_t at = 0; at < decoded->samples.size(); at += chunk) {
            if (generation_ != generation) {
                cut = true;
                break;
            }
            std::size_t n = std::min(chunk, decoded->samples.size() - at);
            if (pa_simple_write(stream, decoded->samples.data() + at, n * sizeof(std::int16_t), &error) < 0)
                break;
        }
        if (cut)
            pa_simple_flush(stream, &error);
        else
            pa_simple_drain(stream, &error);
        pa_simple_free(stream);
    }
#endif
}

} // namespace media
