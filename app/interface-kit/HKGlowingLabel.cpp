/*
 * Draws a label in up to three layers: a blurred, tinted copy of its text, the normal text, and a
 * thin outline over it. The blurred copy is made in an off-screen alpha image at device
 * resolution, softened by repeated box blurs and then used as a mask for the glow colour. Changing
 * the colour or the size only asks for a redraw; nothing is cached between draws.
 */
#include "app/interface-kit/HKGlowingLabel.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// One box blur of radius r along rows (stride 1) or columns (stride = row bytes) of an A8 image.
void boxBlur(unsigned char* data, int count, int lines, std::ptrdiff_t step, std::ptrdiff_t lineStep, int r) {
    // The row is copied because results are written back in place while the window still needs the
    // original values. The count must be at least 1, which drawText checks before calling.
    std::vector<unsigned char> line(static_cast<std::size_t>(count));
    for (int l = 0; l < lines; ++l) {
        unsigned char* p = data + l * lineStep;
        for (int i = 0; i < count; ++i)
            line[static_cast<std::size_t>(i)] = p[i * step];
        int sum = 0;
        // Positions outside the line repeat its end pixel, so the window always holds 2r + 1
        // values.
        for (int i = -r; i <= r; ++i)
            sum += line[static_cast<std::size_t>(std::clamp(i, 0, count - 1))];
        for (int i = 0; i < count; ++i) {
            p[i * step] = static_cast<unsigned char>(sum / (2 * r + 1));
            sum += line[static_cast<std::size_t>(std::min(i + r + 1, count - 1))];
            sum -= line[static_cast<std::size_t>(std::max(i - r, 0))];
        }
    }
}

} // namespace

void HKGlowingLabel::setBlurColor(graphics::Color c) {
    blurColor_ = c;
    setNeedsDisplay();
}

void HKGlowingLabel::setGlowSize(double size) {
    glowSize_ = size;
    setNeedsDisplay();
}

void HKGlowingLabel::drawText(graphics::GraphicsContext& ctx, const ui::Rect& rect) {
    if (text().empty()) return;
    cairo_t* cr = ctx.cairo();
    double sx = 1, sy = 0;
    cairo_user_to_device_distance(cr, &sx, &sy);
    // The length of a transformed unit vector gives the scale even under rotation; it is not
    // allowed below 1.
    const double scale = std::max(1.0, std::hypot(sx, sy));
    const double margin = std::max(0.0, glowSize_);
    // A 100 × 20 rect with a glow of 25 at scale 2 needs (100 + 50) × 2 = 300 by (20 + 50) × 2 =
    // 140 pixels.
    const int w = static_cast<int>(std::ceil((rect.width() + 2 * margin) * scale));
    const int h = static_cast<int>(std::ceil((rect.height() + 2 * margin) * scale));

    if (glowSize_ > 0 && w > 0 && h > 0) {
        // The shadow of the platform's context: the text's alpha, blurred, painted in the glow colour.
        cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* scr = cairo_create(shape);
        cairo_scale(scr, scale, scale);
        cairo_translate(scr, margin - rect.minX(), margin - rect.minY());
        {
            // The wrapper lives in its own block so that it is gone before the cairo context under
            // it is destroyed.
            graphics::GraphicsContext inner(scr);
            ui::Label::drawText(inner, rect);
        }
        cairo_destroy(scr);
        // Cairo requires a flush before its pixels are touched directly and a dirty mark
        // afterwards.
        cairo_surface_flush(shape);
        const int radius = std::max(1, static_cast<int>(std::lround(glowSize_ * scale / 2)));
        unsigned char* data = cairo_image_surface_get_data(shape);
        const int stride = cairo_image_surface_get_stride(shape);
        // Three box blurs in a row come close to a Gaussian. The second call swaps the counts and
        // steps to run down the columns.
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(data, w, h, 1, stride, radius);
            boxBlur(data, h, w, stride, 1, radius);
        }
        cairo_surface_mark_dirty(shape);
        cairo_save(cr);
        cairo_set_source_rgba(cr, blurColor_.red, blurColor_.green, blurColor_.blue, blurColor_.alpha);
        cairo_translate(cr, rect.minX() - margin, rect.minY() - margin);
        // Undoes the device scale, so that one mask pixel falls on one device pixel.
        cairo_scale(cr, 1 / scale, 1 / scale);
        cairo_mask_surface(cr, shape, 0, 0);
        cairo_restore(cr);
        cairo_surface_destroy(shape);
    }

    // Fill, then stroke the outline in the text colour.
    ui::Label::drawText(ctx, rect);
    graphics::TextLayout layout(displayedText(), rect.width(), numberOfLines());
    const double y = rect.minY() + (rect.height() - layout.size().height) / 2;
    cairo_save(cr);
    // Pango adds the glyph outlines at the current point, so the move places the path on the
    // vertically centred text.
    cairo_move_to(cr, rect.minX(), y);
    pango_cairo_layout_path(cr, layout.pangoLayout());
    const graphics::Color c = textColor();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}
