#pragma once
// Images drawn from other images (tinted, resized...), kept by their source and a recipe text that
// names the drawing and everything it depends on: a screen repaints its icons at every theme
// refresh, each time from the same sources (assets are read once), and would draw the same
// pixels again. The source is kept with the entry, so its surface cannot be reused by another
// image while the entry lives. At most `byteBudget` bytes of pixels are kept (sources and drawn
// images); beyond it the cache starts afresh.
//
// Threads: any thread.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/foundation/Shared.hpp"
#include "platform/graphics/Image.hpp"

namespace graphics {

class DerivedImageCache {
  public:
    static constexpr std::size_t byteBudget = 32u << 20;
    static DerivedImageCache& shared() { return foundation::Shared<DerivedImageCache>::ref(); }

    // A recipe text: the drawing's name and the exact values it depends on.
    static std::string recipe(std::string_view name, std::initializer_list<double> values);
    // The kept image for `source` and `recipe`, else `draw`'s (then kept).
    Image image(const Image& source, const std::string& recipe, const std::function<Image()>& draw);

  private:
    using Key = std::tuple<const void*, double, int, std::string>;
    struct Entry {
        Image source;
        Image derived;
    };
    std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::size_t bytes_ = 0;
};

} // namespace graphics
