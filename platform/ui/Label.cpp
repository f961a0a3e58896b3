#include "platform/ui/Label.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ui {

Label::Label() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}
Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributed_.reset();
    textChanged();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    if (attributed_) text_ = attributed_->string();
    textChanged();
    setNeedsDisplay();
}

void Label::setFont(Font f) {
    font_ = f;
    textChanged();
    setNeedsDisplay();
}
void Label::setTextColor(Color c) {
    textColor_ = c;
    setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    measured_.reset();
    setNeedsDisplay();
}
void Label::setNumberOfLines(int n) {
    lines_ = n;
    textChanged();
}
void Label::setLineBreakMode(graphics::LineBreakMode m) {
    lineBreak_ = m;
    measured_.reset();
    setNeedsDisplay();
}

AttributedString Label::displayedText() const {
    AttributedString out;
    if (attributed_) {
        out = *attributed_;
        // Unset fonts and colours take the label's.
        for (const auto& run : attributed_->runs()) {
            graphics::TextAttributes fill;
            if (!run.attributes.font) fill.font = font_;
            if (!run.attributes.foregroundColor) fill.foregroundColor = textColor_;
            out.addAttributes(fill, run.range);
        }
    } else {
        graphics::TextAttributes a;
        a.font = font_;
        a.foregroundColor = enabled_ ? textColor_ : textColor_.withAlphaComponent(textColor_.alpha * 0.4);
        out = AttributedString(text_, a);
    }
    graphics::ParagraphStyle p = out.paragraphStyle();
    if (!attributed_ || p.alignment == TextAlignment::natural) p.alignment = alignment_;
    p.lineBreakMode = lineBreak_;
    out.setParagraphStyle(p);
    return out;
}

Size Label::measure(double maxWidth) const {
    if (measured_ && measured_->first == maxWidth) return measured_->second;
    Size s = graphics::measureText(displayedText(), maxWidth, lines_);
    measured_ = {maxWidth, Size{std::ceil(s.width), std::ceil(s.height)}};
    return measured_->second;
}

void Label::textChanged() {
    measured_.reset();
    wrapLimit_ = 0;
    invalidateIntrinsicContentSize();
}

bool Label::wrapsAtLayoutWidth() const {
    return lines_ != 1 && preferredMaxWidth_ <= 0;
}

Size Label::intrinsicContentSize() const {
    if (text_.empty()) return {0, 0};
    if (!wrapsAtLayoutWidth()) return measure(lines_ == 1 ? 0 : preferredMaxWidth_);
    Size s = measure(wrapLimit_);
    wrappedWidth_ = s.width;
    return s;
}

void Label::layoutSubviews() {
    View::layoutSubviews();
    if (!wrapsAtLayoutWidth() || text_.empty()) return;
    // Text wrapped at a limit breaks its lines the same at any width from its widest line up to
    // the limit; at another width its height may differ, which another pass measures.
    const double width = textRect(bounds()).width(), slack = 0.01;
    if (width + slack >= wrappedWidth_ && (wrapLimit_ <= 0 || width <= wrapLimit_ + slack)) return;
    wrapLimit_ = std::max(width, 1.0);
    invalidateIntrinsicContentSize();
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return {0, 0};
    return measure(lines_ == 1 ? 0 : size.width);
}

std::optional<double> Label::firstBaselineFromTop() const {
    if (text_.empty()) return std::nullopt;
    const Rect r = textRect(bounds());
    graphics::TextLayout layout(displayedText(), r.width(), lines_);
    double top = r.minY() + std::max(0.0, (r.height() - layout.size().height) / 2);
    return top + layout.firstBaseline();
}

void Label::draw(graphics::GraphicsContext& ctx, const Rect&) {
    drawText(ctx, textRect(bounds()));
}

namespace {

// The text with every run's font scaled.
AttributedString scaledText(const AttributedString& text, const graphics::Font& base, double scale) {
    AttributedString out = text;
    for (const auto& run : text.runs()) {
        graphics::TextAttributes a;
        const graphics::Font f = run.attributes.font.value_or(base);
        a.font = f.withSize(f.pointSize * scale);
        out.addAttributes(a, run.range);
    }
    return out;
}

} // namespace

double Label::fittingScale(const AttributedString& text, const Rect& b) const {
    const double floor = std::min(1.0, minimumScale_ > 0 ? minimumScale_ : 0.01);
    if (lines_ == 1) {
        // A hair under the width: the line is laid out in whole layout units and ellipsized past it.
        const double room = b.width() - 0.01;
        const double width = graphics::TextLayout(text, 0, 1).size().width;
        if (width <= b.width() || width <= 0) return 1;
        // Glyph advances do not scale exactly with the point size (sizes are rounded): the text
        // is measured at the scale found and the scale lowered, by a step at least, until it fits.
        double scale = room / width;
        for (int attempt = 0; attempt < 8 && scale >= floor - 1e-9; ++attempt) {
            const double scaled = graphics::TextLayout(scaledText(text, font_, scale), 0, 1).size().width;
            if (scaled <= room) return std::max(scale, floor);
            scale = std::min(scale * room / scaled, scale - 0.005);
        }
        return 0;
    }
    // Several lines: the largest scale (in steps of a twentieth) at which the text wraps into the
    // lines allowed and the height there is.
    auto fits = [&](double scale) {
        graphics::TextLayout wrapped(scale < 1 ? scaledText(text, font_, scale) : text, b.width(), 0);
        return (lines_ <= 0 || wrapped.lineCount() <= lines_) && wrapped.size().height <= b.height() + 0.5;
    };
    for (double scale = 1; scale >= floor - 1e-9; scale -= 0.05)
        if (fits(scale)) return scale;
    return fits(floor) ? floor : 0;
}

void Label::drawText(graphics::GraphicsContext& ctx, const Rect& b) {
    if (text_.empty()) return;
    AttributedString text = displayedText();
    // Shrink the fonts until the text fits, down to the minimum scale (cut there when it still
    // does not).
    if (adjusts_ && b.width() > 0) {
        const double scale = fittingScale(text, b);
        const double used = scale > 0 ? scale : std::min(1.0, minimumScale_ > 0 ? minimumScale_ : 0.01);
        if (used < 1) text = scaledText(text, font_, used);
    }
    graphics::TextLayout layout(text, b.width(), lines_);
    Size s = layout.size();
    // Labels centre their text vertically.
    double y = (b.height() - s.height) / 2;
    ctx.save();
    ctx.clip(b);
    layout.draw(ctx.cairo(), Point{b.minX(), b.minY() + y});
    ctx.restore();
}

bool Label::showsWholeText() const {
    if (text_.empty()) return true;
    const Rect b = textRect(bounds());
    const double widthSlack = 0.5, heightSlack = 1;
    const AttributedString text = displayedText();
    // Lines taller than the label still show whole when their glyphs' ink, centred as drawn,
    // stays inside it (a large figure's line spacing reaches past a tight label).
    auto inkFits = [&](const graphics::TextLayout& layout, double scale) {
        const double top = (b.height() - layout.size().height * scale) / 2;
        const Rect ink = layout.inkRect();
        return top + ink.minY() * scale >= -heightSlack &&
               top + ink.maxY() * scale <= b.height() + heightSlack;
    };
    if (adjusts_) {
        const double scale = fittingScale(text, b);
        if (scale <= 0) return false;
        if (lines_ != 1) return true;
        return inkFits(graphics::TextLayout(text, 0, 1), scale);
    }
    if (lines_ == 1) {
        const graphics::TextLayout line(text, 0, 1);
        return line.size().width <= b.width() + widthSlack && inkFits(line, 1);
    }
    graphics::TextLayout all(text, b.width(), 0);
    if (lines_ > 0 && all.lineCount() > lines_) return false;
    return inkFits(all, 1);
}

Rect Label::textFrame() const {
    const Rect b = textRect(bounds());
    if (text_.empty()) return Rect{b.midX(), b.midY(), 0, 0};
    Size s = measure(lines_ == 1 ? 0 : b.width());
    s.width = std::min(s.width, b.width());
    s.height = std::min(s.height, b.height());
    double x = b.minX();
    const TextAlignment a = displayedText().paragraphStyle().alignment;
    if (a == TextAlignment::center) x = b.midX() - s.width / 2;
    if (a == TextAlignment::right) x = b.maxX() - s.width;
    return Rect{x, b.midY() - s.height / 2, s.width, s.height};
}

std::string Label::accessibilityText() const {
    return accessibilityLabel().empty() ? text_ : accessibilityLabel();
}

} // namespace ui
