#pragma once
// Drawing contexts: a thin layer over Cairo with the platform's vocabulary (fill and stroke
// colours, blend modes, images, attributed text, system symbols), and an image renderer that
// draws into a new image at a scale.
#include <functional>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/Geometry.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/graphics/Text.hpp"

typedef struct _cairo cairo_t;

namespace graphics {

enum class BlendMode {
    normal,
    multiply,
    screen,
    overlay,
    darken,
    lighten,
    colorDodge,
    colorBurn,
    softLight,
    hardLight,
    difference,
    exclusion,
    hue,
    saturation,
    color,
    luminosity,
    clear,
    copy,
    sourceIn,
    sourceOut,
    sourceAtop,
    destinationOver,
    destinationIn,
    destinationOut,
    destinationAtop,
    xorMode,
    plusLighter
};
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

class GraphicsContext {
  public:
    explicit GraphicsContext(cairo_t* cr) : cr_(cr) {}
    cairo_t* cairo() const { return cr_; }

    void save();
    void restore();
    void translate(double x, double y);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& t);

    void setFillColor(const Color& c) { fill_ = c; }
    void setStrokeColor(const Color& c) { stroke_ = c; }
    void setLineWidth(double w) { lineWidth_ = w; }
    void setLineCap(LineCap c) { cap_ = c; }
    void setLineJoin(LineJoin j) { join_ = j; }
    void setLineDash(std::vector<double> pattern, double phase = 0) {
        dash_ = std::move(pattern), dashPhase_ = phase;
    }
    void setBlendMode(BlendMode m) { blend_ = m; }
    void setAlpha(double a) { alpha_ = a; }
    Color fillColor() const { return fill_; }

    void fill(const Rect& r);
    void fill(const Path& p);
    void fillEllipse(const Rect& r);
    void stroke(const Path& p);
    void strokeRect(const Rect& r);
    void clear(const Rect& r);
    void clip(const Path& p);
    void clip(const Rect& r);

    // Draws the image scaled into `rect`; a template image (alwaysTemplate) takes the fill colour.
    void draw(const Image& image, const Rect& rect);
    // Draws the image's shape (its alpha) filled with `color`.
    void drawTinted(const Image& image, const Rect& rect, const Color& color);
    void draw(const AttributedString& text, Point origin);
    void draw(const AttributedString& text, const Rect& rect, int maxLines = 0);
    void drawSymbol(std::string_view name, const Rect& rect, const Color& color);

  private:
    void applyPaint(const Color& c);
    void applyOperator();
    cairo_t* cr_;
    Color fill_{0, 0, 0, 1};
    Color stroke_{0, 0, 0, 1};
    double lineWidth_ = 1;
    LineCap cap_ = LineCap::butt;
    LineJoin join_ = LineJoin::miter;
    std::vector<double> dash_;
    double dashPhase_ = 0;
    BlendMode blend_ = BlendMode::normal;
    double alpha_ = 1;
};

// Draws a new image of `size` points at `scale` pixels a point.
class ImageRenderer {
  public:
    explicit ImageRenderer(Size size, double scale = 1, bool opaque = false);
    Image image(const std::function<void(GraphicsContext&)>& actions) const;

  private:
    Size size_;
    double scale_;
    bool opaque_;
};

// Cairo's operator for a blend mode.
int cairoOperator(BlendMode mode);
// Draws a system symbol's glyph into `rect` with `color`; unknown names draw a framed square and
// answer false.
bool drawSymbol(cairo_t* cr, std::string_view name, const Rect& rect, const Color& color);
// Whether the symbol has a glyph of its own (not the framed square).
bool hasSymbolDrawing(std::string_view name);
// Draws `image` into `rect` (template images filled with `tint`).
void drawImage(cairo_t* cr, const Image& image, const Rect& rect, const Color& tint, double alpha = 1);

} // namespace graphics
