/*
 * Looks an image up by path and scale, and runs the caller's loader when the file's time or size
 * differs from the kept entry.
 */
#include "platform/graphics/ImageFileCache.hpp"

namespace graphics {

std::optional<Image> ImageFileCache::image(const std::filesystem::path& file, double scale,
                                           const std::function<std::optional<Image>()>& load) {
    std::error_code error;
    // Taken before loading: if the file changes meanwhile, the entry holds the old stamp and the
    // next lookup reloads.
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error) return load();
    const auto size = std::filesystem::file_size(file, error);
    if (error) return load();
    const auto key = std::make_pair(file.string(), scale);
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(key);
            found != entries_.end() && found->second.modified == modified && found->second.size == size)
            return found->second.image;
    }
    // Runs unlocked, so slow decoding does not block other lookups. Two threads may load the same
    // file; the later result is kept.
    auto image = load();
    std::lock_guard lock(mutex_);
    if (image)
        entries_.insert_or_assign(key, Entry{modified, size, *image});
    else
        entries_.erase(key);
    return image;
}

} // namespace graphics
