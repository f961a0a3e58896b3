/*
 * Turns drawing calls into Cairo calls on a borrowed cairo_t. Colours, line settings, blend mode
 * and alpha wait in the context's fields and reach Cairo only inside a drawing call, between a
 * save and a restore, so one shape's settings do not leak into the next. Rectangles and ovals
 * become paths and go through the same fill, stroke and clip code. Images pass through the free
 * drawImage, which places bitmaps itself and hands symbols on. ImageRenderer makes a bitmap, lets
 * a callback draw on it in points and wraps the result as an Image.
 */
#include "platform/graphics/GraphicsContext.hpp"

#include <cairo.h>

#include <cmath>
#include <string>

namespace graphics {

// Returns a plain int, so the header can declare it without including cairo.h; applyOperator casts
// it back to cairo_operator_t. The names do not match one to one: copy becomes SOURCE and
// plusLighter becomes ADD.
int cairoOperator(BlendMode mode) {
    switch (mode) {
    case BlendMode::normal:
        return CAIRO_OPERATOR_OVER;
    case BlendMode::multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::overlay:
        return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::darken:
        return CAIRO_OPERATOR_DARKEN;
    case BlendMode::lighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::colorDodge:
        return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::colorBurn:
        return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::softLight:
        return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::hardLight:
        return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::difference:
        return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::exclusion:
        return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::hue:
        return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::saturation:
        return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::color:
        return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::luminosity:
        return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case BlendMode::clear:
        return CAIRO_OPERATOR_CLEAR;
    case BlendMode::copy:
        return CAIRO_OPERATOR_SOURCE;
    case BlendMode::sourceIn:
        return CAIRO_OPERATOR_IN;
    case BlendMode::sourceOut:
        return CAIRO_OPERATOR_OUT;
    case BlendMode::sourceAtop:
        return CAIRO_OPERATOR_ATOP;
    case BlendMode::destinationOver:
        return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::destinationIn:
        return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::destinationOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::destinationAtop:
        return CAIRO_OPERATOR_DEST_ATOP;
    case BlendMode::xorMode:
        return CAIRO_OPERATOR_XOR;
    case BlendMode::plusLighter:
        return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value outside the enum, which then draws as normal. Leaving out a default
    // label lets the compiler warn when a new mode has no case.
    return CAIRO_OPERATOR_OVER;
}

void GraphicsContext::save() {
    cairo_save(cr_);
}
void GraphicsContext::restore() {
    cairo_restore(cr_);
}
void GraphicsContext::translate(double x, double y) {
    cairo_translate(cr_, x, y);
}
void GraphicsContext::scale(double sx, double sy) {
    cairo_scale(cr_, sx, sy);
}
void GraphicsContext::rotate(double r) {
    cairo_rotate(cr_, r);
}
// The new transform applies to points before the one already in force, as with translate, scale
// and rotate. The fields follow cairo_matrix_t's order (xx, yx, xy, yy, x0, y0), so x' = a*x + c*y
// + tx.
void GraphicsContext::concat(const AffineTransform& t) {
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
}

// The context's alpha multiplies the colour's own: a colour at 0.5 under setAlpha(0.5) paints at
// 0.25.
void GraphicsContext::applyPaint(const Color& c) {
    cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha * alpha_);
}

void GraphicsContext::applyOperator() {
    cairo_set_operator(cr_, static_cast<cairo_operator_t>(cairoOperator(blend_)));
}

void GraphicsContext::fill(const Rect& r) {
    fill(Path::rect(r));
}

// Cairo's current path is not part of what cairo_save keeps, so it is emptied explicitly before
// this shape is added. cairo_fill empties it again afterwards, and the restore puts back the
// source and operator.
void GraphicsContext::fill(const Path& p) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    p.addTo(cr_);
    applyPaint(fill_);
    applyOperator();
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void GraphicsContext::fillEllipse(const Rect& r) {
    fill(Path::oval(r));
}

// Same sequence as fill, with the line settings added. The width is measured in user space, so a
// scale in force when stroking also scales the line.
void GraphicsContext::stroke(const Path& p) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    p.addTo(cr_);
    applyPaint(stroke_);
    applyOperator();
    cairo_set_line_width(cr_, lineWidth_);
    cairo_set_line_cap(cr_, cap_ == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                            : cap_ == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, join_ == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                             : join_ == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
    // An empty pattern leaves Cairo's dash setting alone, which is solid by default. The
    // surrounding save and restore stop a dashed stroke from affecting a later solid one.
    if (!dash_.empty()) cairo_set_dash(cr_, dash_.data(), static_cast<int>(dash_.size()), dashPhase_);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void GraphicsContext::strokeRect(const Rect& r) {
    stroke(Path::rect(r));
}

// Erases whatever the blend mode, colours and alpha are, since the CLEAR operator takes nothing
// from the source.
void GraphicsContext::clear(const Rect& r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// Has no save and restore of its own, because the clip must outlast the call. Cairo intersects it
// with the clip in force, so it can only shrink; an earlier save() and its matching restore()
// bring the wider one back.
void GraphicsContext::clip(const Path& p) {
    cairo_new_path(cr_);
    p.addTo(cr_);
    cairo_clip(cr_);
}

void GraphicsContext::clip(const Rect& r) {
    clip(Path::rect(r));
}

void drawImage(cairo_t* cr, const Image& image, const Rect& rect, const Color& tint, double alpha) {
    // Symbols carry no surface, so they must branch off before the surface test below. They take
    // the tint whatever their rendering mode.
    if (image.isSymbol()) {
        drawSymbol(cr, image.symbolName(), rect, tint.withAlphaComponent(tint.alpha * alpha));
        return;
    }
    if (!image.surface() || image.width() <= 0 || image.height() <= 0 || rect.isEmpty()) return;
    cairo_save(cr);
    // Only the rectangle: a stretched image's filtering must not bleed past its edges.
    cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr);
    // Moves before scaling; the other way round, the rectangle's origin would be scaled too.
    cairo_translate(cr, rect.minX(), rect.minY());
    // width() is in points, so multiplying by scale() gives back the pixels that the pattern is
    // measured in. A 60 pixel image at scale 3 is 20 points wide; drawn into 40 points its factor
    // is 40 / 60, about 0.67.
    cairo_scale(cr, rect.width() / (image.width() * image.scale()),
                rect.height() / (image.height() * image.scale()));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Repeats the border pixels outward, so filtering at the edges does not blend with
    // transparency. The pattern then has no end, and the clip above is what confines it.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // A template contributes only its alpha, through which the tint is painted; its own colours
    // are ignored.
    if (image.renderingMode() == RenderingMode::alwaysTemplate) {
        cairo_set_source_rgba(cr, tint.red, tint.green, tint.blue, tint.alpha * alpha);
        cairo_mask(cr, pattern);
    } else {
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// The fill colour goes along as the tint, so it matters only for template images and symbols.
void GraphicsContext::draw(const Image& image, const Rect& rect) {
    cairo_save(cr_);
    applyOperator();
    drawImage(cr_, image, rect, fill_, alpha_);
    cairo_restore(cr_);
}

// Switches a copy to template mode, leaving the caller's image as it was. The copy shares the
// surface, so no pixels are duplicated.
void GraphicsContext::drawTinted(const Image& image, const Rect& rect, const Color& color) {
    cairo_save(cr_);
    applyOperator();
    drawImage(cr_, image.withRenderingMode(RenderingMode::alwaysTemplate), rect, color, alpha_);
    cairo_restore(cr_);
}

void GraphicsContext::draw(const AttributedString& text, Point origin) {
    cairo_save(cr_);
    applyOperator();
    TextLayout(text).draw(cr_, origin);
    cairo_restore(cr_);
}

void GraphicsContext::draw(const AttributedString& text, const Rect& rect, int maxLines) {
    cairo_save(cr_);
    applyOperator();
    drawText(cr_, text, rect, maxLines);
    cairo_restore(cr_);
}

void GraphicsContext::drawSymbol(std::string_view name, const Rect& rect, const Color& color) {
    cairo_save(cr_);
    applyOperator();
    // The namespace is spelled out because this member hides the free function of the same name.
    graphics::drawSymbol(cr_, name, rect, color.withAlphaComponent(color.alpha * alpha_));
    cairo_restore(cr_);
}

// A scale of zero or less becomes 1, which keeps the bitmap size and the later division by scale
// meaningful.
ImageRenderer::ImageRenderer(Size size, double scale, bool opaque)
    : size_(size), scale_(scale > 0 ? scale : 1), opaque_(opaque) {}

Image ImageRenderer::image(const std::function<void(GraphicsContext&)>& actions) const {
    // Rounds up so a partial pixel still has room: 10.2 points at scale 2 is 20.4, giving 21
    // pixels. An empty size still gives one pixel.
    int w = std::max(1, static_cast<int>(std::ceil(size_.width * scale_)));
    int h = std::max(1, static_cast<int>(std::ceil(size_.height * scale_)));
    cairo_surface_t* surface =
        cairo_image_surface_create(opaque_ ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    if (opaque_) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    // Lets the callback draw in points. It comes after the background paint and before the context
    // is handed out.
    cairo_scale(cr, scale_, scale_);
    {
        // The context only borrows cr, so the callback must not keep it: cr is destroyed right
        // after this block.
        GraphicsContext ctx(cr);
        if (actions) actions(ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    Image out = Image::fromSurface(surface, scale_);
    // fromSurface took a reference of its own, so this drops only the one from creation.
    cairo_surface_destroy(surface);
    return out;
}

} // namespace graphics
