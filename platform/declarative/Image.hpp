#pragma once
// The declarative views' image: a value naming what to draw (a system symbol, a bitmap, or an
// asset of a bundle folder) and how to scale it.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/graphics/Image.hpp"

namespace declarative {

// How a bitmap is smoothed when scaled: `none` keeps hard pixel edges.
enum class Interpolation { none, automatic };

class Image {
  public:
    enum class Kind { systemSymbol, bitmap, asset };

    // A system symbol by name ("questionmark.diamond").
    static Image systemName(std::string symbolName);
    // A bitmap already loaded.
    static Image fromImage(graphics::Image image);
    // The asset `name` of a bundle folder, resolved when drawn (it may be missing).
    static Image asset(std::string name, std::filesystem::path bundleFolder);

    Kind kind() const { return kind_; }
    // The symbol or asset name; the bitmap's name for a bitmap.
    const std::string& name() const { return name_; }
    const std::optional<graphics::Image>& image() const { return image_; }
    const std::filesystem::path& bundleFolder() const { return bundleFolder_; }

    Interpolation interpolation() const { return interpolation_; }
    // A copy drawn with the given interpolation.
    Image interpolation(Interpolation interpolation) const;

    // The bitmap to draw: the bitmap itself or the asset loaded from its folder; none for symbols
    // and missing assets.
    std::optional<graphics::Image> resolve() const;

  private:
    Image() = default;
    Kind kind_ = Kind::systemSymbol;
    std::string name_;
    std::optional<graphics::Image> image_;
    std::filesystem::path bundleFolder_;
    Interpolation interpolation_ = Interpolation::automatic;
};

} // namespace declarative
