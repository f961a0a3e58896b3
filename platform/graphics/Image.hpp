#pragma once
// Images: bitmaps (Cairo surfaces with a scale) loaded from files or bundles, and system symbols
// (named glyphs that the renderer draws). Rendering mode: template images take the tint colour.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

class Image {
public:
    // A PNG file; none when it cannot be read.
    static std::optional<Image> fromFile(const std::filesystem::path& file, double scale = 1);
    // The asset `name` in a bundle folder: <name>.png, <name>@2x.png or <name>@3x.png; none when missing.
    static std::optional<Image> named(std::string_view name, const std::filesystem::path& bundleFolder);
    // A system symbol by name ("questionmark.diamond"); drawn by the renderer.
    static Image systemImage(std::string_view symbolName);

    bool isSymbol() const { return !symbolName_.empty(); }
    const std::string& symbolName() const { return symbolName_; }
    const std::string& name() const { return name_; }
    // Size in points (pixels / scale); 0 for symbols.
    double width() const;
    double height() const;
    double scale() const { return scale_; }
    cairo_surface_t* surface() const { return surface_.get(); }
    RenderingMode renderingMode() const { return mode_; }
    Image withRenderingMode(RenderingMode mode) const;

private:
    Image() = default;
    std::shared_ptr<cairo_surface_t> surface_;
    std::string name_;
    std::string symbolName_;
    double scale_ = 1;
    RenderingMode mode_ = RenderingMode::automatic;
};

} // namespace graphics
