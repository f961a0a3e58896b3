#pragma once
// A decoded sound: interleaved signed 16-bit samples at a sample rate. Sound files (WAV, AIFF, CAF,
// Ogg Vorbis, FLAC, MP3...) are decoded by libsndfile when the build has it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace media {

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    // Whether this build can decode sound files at all.
    static bool canDecode();
    // None when the file cannot be read, is no sound, or is longer than `maxSeconds` (feedback
    // sounds are short; anything longer is not one).
    static std::optional<PcmSound> decode(const std::filesystem::path& file, double maxSeconds = 10);

    // The same sound at `volume` (0...1) of its loudness.
    PcmSound scaled(float volume) const;
    double duration() const;
};

} // namespace media
