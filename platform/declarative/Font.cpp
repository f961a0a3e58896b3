/*
 * Font values are changed by copying, so the original stays as it was, and become a graphics font
 * only in resolved().
 */
#include "platform/declarative/Font.hpp"

namespace declarative {

Font Font::style(double size, graphics::FontWeight weight) {
    Font f;
    f.size_ = size;
    f.weight_ = weight;
    return f;
}

Font Font::system(double size, graphics::FontWeight weight) {
    Font f = style(size, weight);
    // With the flag off, resolved() passes the size through unscaled.
    f.scalesWithDynamicType_ = false;
    return f;
}

Font Font::weight(graphics::FontWeight weight) const {
    Font f = *this;
    f.weight_ = weight;
    return f;
}

Font Font::monospacedDigit() const {
    Font f = *this;
    f.monospacedDigits_ = true;
    return f;
}

graphics::Font Font::resolved() const {
    // Scaling the stored size only here keeps derived copies from being scaled twice.
    double size = scalesWithDynamicType_ ? graphics::FontMetrics::body().scaledValue(size_) : size_;
    graphics::Font font = graphics::Font::systemFont(size, weight_);
    font.monospacedDigits = monospacedDigits_;
    return font;
}

} // namespace declarative
