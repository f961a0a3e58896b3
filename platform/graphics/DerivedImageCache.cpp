/*
 * Looks up a drawn image by its source surface, scale, rendering mode and recipe, and draws it on
 * a miss. Finished images are stored with their pixel bytes counted against a fixed budget.
 */
#include "platform/graphics/DerivedImageCache.hpp"

#include <cairo.h>

#include <cstdio>

namespace graphics {
namespace {

std::size_t pixelBytes(const Image& image) {
    cairo_surface_t* surface = image.surface();
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface));
}

} // namespace

std::string DerivedImageCache::recipe(std::string_view name, std::initializer_list<double> values) {
    std::string out(name);
    for (double value : values) {
        char text[40];
        std::snprintf(text, sizeof text, " %a", value); // exact: no two values share a text
        out += text;
    }
    return out;
}

Image DerivedImageCache::image(const Image& source, const std::string& recipe,
                               const std::function<Image()>& draw) {
    // Symbols have no pixels to derive from; the renderer draws them.
    if (!source.surface()) return draw();
    Key key{source.surface(), source.scale(), static_cast<int>(source.renderingMode()), recipe};
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(key); found != entries_.end()) return found->second.derived;
    }
    // Drawn without the lock, so other threads are not held up and `draw` may use the cache
    // itself. Two threads that miss the same key may both draw.
    Image derived = draw();
    const std::size_t bytes = pixelBytes(source) + pixelBytes(derived);
    if (bytes > byteBudget / 8) return derived; // large pictures are not what repeats
    std::lock_guard lock(mutex_);
    if (bytes_ + bytes > byteBudget) {
        entries_.clear();
        bytes_ = 0;
    }
    // Bytes are added only for a new key; when another thread stored it first, the entry is
    // replaced and not counted twice.
    if (entries_.insert_or_assign(key, Entry{source, derived}).second) bytes_ += bytes;
    return derived;
}

} // namespace graphics
