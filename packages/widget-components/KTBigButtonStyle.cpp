/*
 * Builds the big button's look from its label and pressed state.
 */
#include "packages/widget-components/KTBigButtonStyle.hpp"

#include "platform/declarative/Shape.hpp"

// The order matters: the padding comes before the background so the colour fills it too, and the
// clip comes last to round that box.
declarative::AnyView KTBigButtonStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    return configuration.label.font(declarative::Font::headline())
        .padding(declarative::Edge::horizontal, 14)
        .padding(declarative::Edge::top, 15)
        .padding(declarative::Edge::bottom, 18)
        .foregroundColor(textColor)
        .background(declarative::ColorView(configuration.isPressed ? pressedColor : backgroundColor))
        .clipShape(declarative::Shape::roundedRectangle(15, declarative::RoundedCornerStyle::continuous));
}
