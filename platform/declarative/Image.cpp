/*
 * Makes image values of three kinds and turns them into bitmaps on request; each factory fills
 * only the fields its kind needs, and resolve picks by kind which of them to read.
 */
#include "platform/declarative/Image.hpp"

namespace declarative {

Image Image::systemName(std::string symbolName) {
    Image image;
    image.kind_ = Kind::systemSymbol;
    image.name_ = std::move(symbolName);
    return image;
}

Image Image::fromImage(graphics::Image bitmap) {
    Image image;
    image.kind_ = Kind::bitmap;
    // The name is read before the next line moves the bitmap away.
    image.name_ = bitmap.name();
    image.image_ = std::move(bitmap);
    return image;
}

Image Image::asset(std::string name, std::filesystem::path bundleFolder) {
    Image image;
    image.kind_ = Kind::asset;
    image.name_ = std::move(name);
    image.bundleFolder_ = std::move(bundleFolder);
    return image;
}

Image Image::interpolation(Interpolation interpolation) const {
    Image copy = *this;
    copy.interpolation_ = interpolation;
    return copy;
}

std::optional<graphics::Image> Image::resolve() const {
    switch (kind_) {
    case Kind::bitmap:
        return image_;
    case Kind::asset:
        // The lookup runs at each call; its result is not kept here.
        return graphics::Image::named(name_, bundleFolder_);
    case Kind::systemSymbol:
        break;
    }
    return std::nullopt;
}

} // namespace declarative
