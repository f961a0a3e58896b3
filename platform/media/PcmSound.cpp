/*
 * Reads a sound file into interleaved 16-bit samples through libsndfile, checking the header
 * before any buffer is sized from it. Scaling and duration work on the decoded samples alone, so
 * they behave the same in a build without libsndfile, where decoding yields nothing.
 */
#include "platform/media/PcmSound.hpp"

#include <algorithm>
#include <cmath>

#ifdef VARNEL_HAVE_SNDFILE
#include <sndfile.h>
#endif

namespace media {

bool PcmSound::canDecode() {
#ifdef VARNEL_HAVE_SNDFILE
    return true;
#else
    return false;
#endif
}

std::optional<PcmSound> PcmSound::decode(const std::filesystem::path& file, double maxSeconds) {
#ifdef VARNEL_HAVE_SNDFILE
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return std::nullopt;
    // The limit counts frames, not samples: at 44100 Hz, 10 seconds allow 441000 frames for mono
    // and stereo alike.
    const double maxFrames = static_cast<double>(info.samplerate) * maxSeconds;
    if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.frames <= 0 ||
        static_cast<double>(info.frames) > maxFrames) {
        sf_close(sf);
        return std::nullopt;
    }
    PcmSound out;
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    out.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sf, out.samples.data(), info.frames);
    sf_close(sf);
    // Fewer frames may arrive than the header announced, so the buffer shrinks to what was read; a
    // negative count becomes zero.
    out.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) *
                       static_cast<std::size_t>(info.channels));
    if (out.samples.empty()) return std::nullopt;
    return out;
#else
    (void)file;
    (void)maxSeconds;
    return std::nullopt;
#endif
}

PcmSound PcmSound::scaled(float volume) const {
    // A factor of at most 1 keeps each product within 16 bits: 1000 at 0.5 becomes 500.
    const float v = std::clamp(volume, 0.0f, 1.0f);
    PcmSound out = *this;
    if (v == 1.0f) return out;
    for (auto& s : out.samples)
        s = static_cast<std::int16_t>(std::lround(static_cast<float>(s) * v));
    return out;
}

double PcmSound::duration() const {
    if (sampleRate <= 0 || channels <= 0) return 0;
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

} // namespace media
