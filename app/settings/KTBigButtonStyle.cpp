/*
 * Chains the modifiers from the inside out: the padding comes before the background so that the
 * fill covers it, and the clip comes last so that the fill is rounded too.
 */
#include "app/settings/KTBigButtonStyle.hpp"

#include "platform/declarative/Font.hpp"
#include "platform/declarative/Shape.hpp"

declarative::AnyView KTBigButtonStyle::body(const declarative::AnyView& label, bool pressed) const {
    return label.font(declarative::Font::headline())
        .padding(graphics::EdgeInsets{15, 14, 18, 14})
        .foregroundColor(textColor)
        .background(declarative::Shape::rectangle().fill(pressed ? pressedColor : backgroundColor))
        .clipShape(declarative::Shape::roundedRectangle(15, declarative::RoundedCornerStyle::continuous));
}
