#pragma once
// Images: bitmaps (Cairo surfaces with a scale) loaded from files, bundles (PNG or SVG) or drawn,
// and system symbols (named glyphs that the renderer draws). Rendering mode: template images
// take the tint colour. PNG and JPEG encoding.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

class Image {
  public:
    // A PNG file; none when it cannot be read.
    static std::optional<Image> fromFile(const std::filesystem::path& file, double scale = 1);
    // PNG bytes; none when they do not decode.
    static std::optional<Image> fromPNGData(const std::vector<std::uint8_t>& data, double scale = 1);
    // JPEG bytes (grey or colour); none when they do not decode.
    static std::optional<Image> fromJPEGData(const std::vector<std::uint8_t>& data, double scale = 1);
    // PNG or JPEG bytes, told apart by their signature; none when they do not decode.
    static std::optional<Image> fromData(const std::vector<std::uint8_t>& data, double scale = 1);
    // The asset `name` in a bundle folder: <name>.png, <name>@2x.png, <name>@3x.png or <name>.svg
    // (rendered at its own size, three pixels a point); none when missing.
    static std::optional<Image> named(std::string_view name, const std::filesystem::path& bundleFolder);
    // An SVG file rendered at `scale` pixels a point; none when it cannot be read.
    static std::optional<Image> fromSVGFile(const std::filesystem::path& file, double scale = 3);
    // A system symbol by name ("questionmark.diamond"); drawn by the renderer.
    static Image systemImage(std::string_view symbolName);
    // Wraps an ARGB32 image surface (takes a reference of its own).
    static Image fromSurface(cairo_surface_t* surface, double scale, std::string name = {});

    bool isSymbol() const { return !symbolName_.empty(); }
    const std::string& symbolName() const { return symbolName_; }
    const std::string& name() const { return name_; }
    // Size in points (pixels / scale); 0 for symbols.
    double width() const;
    double height() const;
    Size size() const { return {width(), height()}; }
    double scale() const { return scale_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    RenderingMode renderingMode() const { return mode_; }
    Image withRenderingMode(RenderingMode mode) const;

    // Encoded bytes; empty for symbols.
    std::vector<std::uint8_t> pngData() const;
    // quality 0...1; empty for symbols.
    std::vector<std::uint8_t> jpegData(double quality) const;
    bool writePNG(const std::filesystem::path& file) const;

  private:
    Image() = default;
    std::shared_ptr<cairo_surface_t> surface_;
    std::string name_;
    std::string symbolName_;
    double scale_ = 1;
    RenderingMode mode_ = RenderingMode::automatic;
};

} // namespace graphics
