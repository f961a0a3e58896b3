#pragma once
// Decoded sounds by file, so a sound played on every key press is decoded once. Holds at most a
// few dozen sounds; a full cache starts afresh.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/media/PcmSound.hpp"

namespace media {

class SoundCache {
  public:
    explicit SoundCache(std::size_t capacity = 48) : capacity_(capacity) {}

    // The decoded sound of the file; null when it cannot be decoded (not remembered, so a file
    // that appears later is found).
    std::shared_ptr<const PcmSound> load(const std::filesystem::path& file);

  private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<const PcmSound>> sounds_;
};

} // namespace media
