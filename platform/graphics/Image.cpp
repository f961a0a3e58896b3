#include "platform/graphics/Image.hpp"

#include <cairo.h>

#include "platform/foundation/Files.hpp"

namespace graphics {

std::optional<Image> Image::fromFile(const std::filesystem::path& file, double scale) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Image image;
    image.surface_ = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
    image.name_ = file.stem().string();
    image.scale_ = scale > 0 ? scale : 1;
    return image;
}

std::optional<Image> Image::named(std::string_view name, const std::filesystem::path& bundleFolder) {
    if (!foundation::paths::isSafeComponent(name)) return std::nullopt;
    const std::pair<const char*, double> variants[] = {{"", 1}, {"@2x", 2}, {"@3x", 3}};
    for (auto [suffix, scale] : variants) {
        auto file = bundleFolder / (std::string(name) + suffix + ".png");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto image = fromFile(file, scale)) {
            image->name_ = std::string(name);
            return image;
        }
    }
    return std::nullopt;
}

Image Image::systemImage(std::string_view symbolName) {
    Image image;
    image.symbolName_ = std::string(symbolName);
    image.name_ = image.symbolName_;
    image.mode_ = RenderingMode::alwaysTemplate;
    return image;
}

double Image::width() const {
    return surface_ ? cairo_image_surface_get_width(surface_.get()) / scale_ : 0;
}

double Image::height() const {
    return surface_ ? cairo_image_surface_get_height(surface_.get()) / scale_ : 0;
}

Image Image::withRenderingMode(RenderingMode mode) const {
    Image copy = *this;
    copy.mode_ = mode;
    return copy;
}

} // namespace graphics
