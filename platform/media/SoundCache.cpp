/*
 * Looks a file up under the mutex but decodes outside it, so a slow decode does not hold up other
 * lookups.
 */
#include "platform/media/SoundCache.hpp"

namespace media {

std::shared_ptr<const PcmSound> SoundCache::load(const std::filesystem::path& file) {
    {
        std::lock_guard guard(mutex_);
        if (auto it = sounds_.find(file); it != sounds_.end()) return it->second;
    }
    auto decoded = PcmSound::decode(file);
    if (!decoded) return nullptr;
    auto sound = std::make_shared<const PcmSound>(std::move(*decoded));
    std::lock_guard guard(mutex_);
    if (sounds_.size() >= capacity_) sounds_.clear();
    // Keeps the existing entry if another thread stored this file meanwhile.
    sounds_.emplace(file, sound);
    return sound;
}

} // namespace media
