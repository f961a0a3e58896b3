/*
 * Turns a string with an optional font, weight and colour into an element that measures, wraps,
 * shrinks and draws itself. Each modifier copies the view, sets one field and calls rebuild(),
 * which replaces the AnyView part with a builder holding copies of the fields. What the text
 * leaves unset is taken from the environment when that builder runs. Measuring picks the scale
 * that drawing later uses, so a drawing follows the latest measurement.
 */
#include "platform/declarative/Text.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/declarative/TextFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/graphics/Text.hpp"

namespace declarative {
namespace {

class TextElement : public Element {
  public:
    TextElement(graphics::AttributedString text, const Environment& environment)
        : text_(std::move(text)), lineLimit_(environment.lineLimit),
          minimumScale_(std::clamp(environment.minimumScaleFactor, 0.01, 1.0)),
          redacted_(contains(environment.redactionReasons, RedactionReasons::placeholder)),
          placeholder_(environment.resolvedForeground()) {}
    void draw(cairo_t* cr) const override {
        Rect bounds{{}, frame().size};
        if (redacted_) {
            // A placeholder shows a rounded bar where the text would stand.
            double h = bounds.size.height * 0.7;
            graphics::Path bar = graphics::Path::roundedRect(
                Rect{0, (bounds.size.height - h) / 2, bounds.size.width, h}, std::min(4.0, h / 2));
            cairo_save(cr);
            bar.addTo(cr);
            cairo_set_source_rgba(cr, placeholder_.red, placeholder_.green, placeholder_.blue, 0.18);
            cairo_fill(cr);
            cairo_restore(cr);
            return;
        }
        bool oneLine = lineLimit_ && *lineLimit_ <= 1;
        if (scale_ >= 1 && !oneLine) return graphics::drawText(cr, text_, bounds);
        // Shrunk, or one line cut at the frame's edge.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, bounds.size.width, bounds.size.height);
        cairo_clip(cr);
        cairo_scale(cr, scale_, scale_);
        // A one-line text is given at least its ideal width, so it is not wrapped and the clip
        // cuts what hangs over. Dividing by scale_ undoes cairo_scale: at scale 0.5, a frame 100
        // points wide leaves 200 points to lay the text out in.
        double width = oneLine && ideal_ ? std::max(ideal_->width, bounds.size.width / scale_)
                                         : bounds.size.width / scale_;
        graphics::drawText(cr, text_, Rect{{}, {width, bounds.size.height / scale_}});
        cairo_restore(cr);
    }

  protected:
    Size measure(ProposedSize p) override {
        // The unwrapped size does not depend on the proposal, so it is measured once and kept.
        if (!ideal_) ideal_ = graphics::measureText(text_);
        // A missing width counts as infinite, which makes the test below answer the ideal size.
        double width = p.width.value_or(INFINITY);
        // One element can be measured with several proposals, so a shrink chosen for an earlier
        // one must not linger.
        scale_ = 1;
        // A stack's shares carry rounding errors of a hair; they must not wrap a text that fits.
        if (width + 1e-6 >= ideal_->width) return *ideal_;
        bool oneLine = lineLimit_ && *lineLimit_ <= 1;
        // With an ideal width of 200 and a minimum scale of 0.5, an offer of 120 gives scale 0.6.
        // An offer of 80 would need 0.4: a one-line text stops at 0.5 and is cut at 80, while
        // other text fails this test and wraps at full size.
        if (minimumScale_ < 1 && (oneLine || ideal_->width * minimumScale_ <= width)) {
            // Shrinks to fit on one line, as far as the factor allows; the rest is cut.
            scale_ = std::max(minimumScale_, width / ideal_->width);
            return {std::min(width, ideal_->width * scale_), ideal_->height * scale_};
        }
        if (oneLine) return {width, ideal_->height};
        // The floor of one point keeps the wrapping width positive for a zero or negative offer.
        Size wrapped = graphics::measureText(text_, std::max(width, 1.0));
        return {std::min(width, wrapped.width), wrapped.height};
    }

  private:
    graphics::AttributedString text_;
    std::optional<Size> ideal_;
    std::optional<int> lineLimit_;
    double minimumScale_;
    bool redacted_;
    graphics::Color placeholder_;
    double scale_ = 1;
};

} // namespace

Text::Text(std::string_view key) : Text(Verbatim{}, foundation::T(key)) {}

Text::Text(Verbatim, std::string text) : text_(std::move(text)) {
    rebuild();
}

Text Text::verbatim(std::string text) {
    return Text(Verbatim{}, std::move(text));
}

Text Text::number(double value, std::string_view specifier) {
    return Text(Verbatim{}, formatNumber(specifier, value));
}

Text Text::font(Font font) const {
    Text t = *this;
    t.font_ = font;
    t.rebuild();
    return t;
}

Text Text::fontWeight(graphics::FontWeight weight) const {
    Text t = *this;
    t.weight_ = weight;
    t.rebuild();
    return t;
}

Text Text::foregroundColor(graphics::Color color) const {
    Text t = *this;
    t.color_ = color;
    t.rebuild();
    return t;
}

void Text::rebuild() {
    // The fields are copied into locals because naming them in the lambda would capture this, and
    // the builder can outlive the object or be copied into another Text.
    auto text = text_;
    auto font = font_;
    auto weight = weight_;
    auto color = color_;
    // Only the base part is assigned, so the fields survive for the next modifier to build on.
    static_cast<AnyView&>(*this) = AnyView::make([=](const BuildContext& context) {
        Font f = font.value_or(context.environment.resolvedFont());
        // The weight goes on after the font is chosen, so it applies to an inherited font as well.
        if (weight) f = f.weight(*weight);
        if (context.environment.monospacedDigits) f = f.monospacedDigit();
        graphics::TextAttributes attributes;
        attributes.font = f.resolved();
        attributes.foregroundColor = color.value_or(context.environment.resolvedForeground());
        return std::make_shared<TextElement>(graphics::AttributedString(text, attributes),
                                             context.environment);
    });
}

} // namespace declarative
