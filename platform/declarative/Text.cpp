#include "platform/declarative/Text.hpp"

#include <cmath>

#include "platform/declarative/TextFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Text.hpp"

namespace declarative {
namespace {

class TextElement : public Element {
  public:
    explicit TextElement(graphics::AttributedString text) : text_(std::move(text)) {}
    void draw(cairo_t* cr) const override { graphics::drawText(cr, text_, Rect{{}, frame().size}); }

  protected:
    Size measure(ProposedSize p) override {
        if (!ideal_) ideal_ = graphics::measureText(text_);
        double width = p.width.value_or(INFINITY);
        if (width >= ideal_->width) return *ideal_;
        Size wrapped = graphics::measureText(text_, std::max(width, 1.0));
        return {std::min(width, wrapped.width), wrapped.height};
    }

  private:
    graphics::AttributedString text_;
    std::optional<Size> ideal_;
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
    auto text = text_;
    auto font = font_;
    auto weight = weight_;
    auto color = color_;
    static_cast<AnyView&>(*this) = AnyView::make([=](const BuildContext& context) {
        Font f = font.value_or(context.environment.resolvedFont());
        if (weight) f = f.weight(*weight);
        graphics::TextAttributes attributes;
        attributes.font = f.resolved();
        attributes.foregroundColor = color.value_or(context.environment.resolvedForeground());
        return std::make_shared<TextElement>(graphics::AttributedString(text, attributes));
    });
}

} // namespace declarative
