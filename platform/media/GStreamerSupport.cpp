#include "platform/media/GStreamerSupport.hpp"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <gst/gst.h>
#include <mutex>

#include "platform/foundation/Files.hpp"

namespace media {

namespace {

// GStreamer makes the folders of its registry (<cache>/gstreamer-1.0) itself, open to everyone
// under an open umask, the user's cache folder included when it is new. Made first here, private,
// they are only used.
void makeRegistryFolder() {
    std::filesystem::path registry;
    for (const char* name : {"GST_REGISTRY_1_0", "GST_REGISTRY"})
        if (const char* value = std::getenv(name); value && *value && registry.empty()) registry = value;
    if (registry.empty())
        registry = std::filesystem::path(g_get_user_cache_dir()) / "gstreamer-1.0" / "registry";
    std::error_code ec;
    const auto folder = std::filesystem::absolute(registry, ec).parent_path();
    if (!ec) foundation::paths::ensureDirectory(folder);
}

} // namespace

void initialiseGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] {
        makeRegistryFolder();
        gst_init(nullptr, nullptr);
    });
}

graphics::Image imageFromPackedPixels(const std::uint8_t* pixels, int width, int height, std::size_t stride) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    const int surfaceStride = cairo_image_surface_get_stride(surface);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels + static_cast<std::size_t>(row) * stride, rowBytes,
                    data + static_cast<std::ptrdiff_t>(row) * surfaceStride);
    cairo_surface_mark_dirty(surface);
    auto image = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace media
