/*
 * Draws the layer's path, filling first so the stroke lies on top. A running path animation is
 * blended in presentationPath, while the stroke's start and end are read through presentationValue
 * by key. A partial stroke is made with a cairo dash, which needs the path's length measured
 * first.
 */
#include "platform/ui/ShapeLayer.hpp"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace ui {

double ShapeLayer::modelValue(const std::string& keyPath) const {
    if (keyPath == "strokeEnd") return strokeEnd_;
    if (keyPath == "strokeStart") return strokeStart_;
    if (keyPath == "lineWidth") return lineWidth_;
    return Layer::modelValue(keyPath);
}

Path ShapeLayer::presentationPath() const {
    auto running = presentationProgress("path");
    if (!running) return path_;
    const BasicAnimation& a = *running->animation;
    // An end the animation does not give falls back to the layer's own path. If the two cannot be
    // interpolated, the end path shows at once.
    const Path& from = a.fromPath ? *a.fromPath : path_;
    const Path& to = a.toPath ? *a.toPath : path_;
    return Path::interpolated(from, to, running->fraction).value_or(to);
}

void ShapeLayer::drawContent(graphics::GraphicsContext& ctx) const {
    const Path shown = presentationPath();
    if (shown.isEmpty()) return;
    if (fill_) {
        ctx.setFillColor(*fill_);
        ctx.fill(shown);
    }
    double strokeStart = presentationValue("strokeStart"), strokeEnd = presentationValue("strokeEnd");
    if (stroke_ && lineWidth_ > 0 && strokeEnd > strokeStart) {
        cairo_t* cr = ctx.cairo();
        // Keeps the line settings and the dash from leaking into later drawing.
        cairo_save(cr);
        cairo_new_path(cr);
        shown.addTo(cr);
        cairo_set_line_width(cr, lineWidth_);
        cairo_set_line_cap(cr, cap_ == graphics::LineCap::round    ? CAIRO_LINE_CAP_ROUND
                               : cap_ == graphics::LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                                   : CAIRO_LINE_CAP_BUTT);
        cairo_set_source_rgba(cr, stroke_->red, stroke_->green, stroke_->blue, stroke_->alpha);
        if (strokeStart > 0 || strokeEnd < 1) {
            // A partial stroke: dash the path to [start, end] of its length.
            cairo_path_t* flat = cairo_copy_path_flat(cr);
            double length = 0;
            double lastX = 0, lastY = 0, firstX = 0, firstY = 0;
            // header.length counts the header and its points, so this steps from one element to
            // the next. Flattening has left only straight lines to measure.
            for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
                auto& h = flat->data[i].header;
                if (h.type == CAIRO_PATH_MOVE_TO) {
                    lastX = firstX = flat->data[i + 1].point.x, lastY = firstY = flat->data[i + 1].point.y;
                } else if (h.type == CAIRO_PATH_LINE_TO) {
                    double x = flat->data[i + 1].point.x, y = flat->data[i + 1].point.y;
                    length += std::hypot(x - lastX, y - lastY);
                    lastX = x, lastY = y;
                } else if (h.type == CAIRO_PATH_CLOSE_PATH) {
                    length += std::hypot(firstX - lastX, firstY - lastY);
                    lastX = firstX, lastY = firstY;
                }
            }
            cairo_path_destroy(flat);
            double on = std::max(1e-6, (std::min(1.0, strokeEnd) - std::max(0.0, strokeStart)) * length);
            double dashes[2] = {on, length + 1};
            // In that case the offset is -50: the line starts in the gap, is drawn from 50 to 150,
            // and the gap of 201 outlasts the rest.
            cairo_set_dash(cr, dashes, 2, -std::max(0.0, strokeStart) * length);
        } else if (!dash_.empty()) {
            // Used only for a whole stroke, as a partial one takes cairo's single dash setting.
            cairo_set_dash(cr, dash_.data(), static_cast<int>(dash_.size()), 0);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

} // namespace ui
