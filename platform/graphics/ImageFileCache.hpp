#pragma once
// Images read from asset files, kept while the file stays the same (size and modification time):
// screens ask for the same icons again and again (each key of the keypad, each theme refresh),
// and an SVG costs a parse and a rasterisation every time. Images are values over a surface that
// nothing draws into, so the kept one is handed out as it is.
//
// Threads: any thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Shared.hpp"
#include "platform/graphics/Image.hpp"

namespace graphics {

class ImageFileCache {
  public:
    static ImageFileCache& shared() { return foundation::Shared<ImageFileCache>::ref(); }

    // The image of `file` at `scale`: the kept one while the file is unchanged, else `load`'s
    // (kept when there is one).
    std::optional<Image> image(const std::filesystem::path& file, double scale,
                               const std::function<std::optional<Image>()>& load);

  private:
    struct Entry {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        Image image;
    };
    std::mutex mutex_;
    std::map<std::pair<std::string, double>, Entry> entries_;
};

} // namespace graphics
