/*
 * Builds the look as one chain whose order matters: the padding comes before the background so
 * that the colour fills the padded box, and the clip comes last to round that colour.
 */
#include "packages/widget-components/KTWatchButtonStyle.hpp"

#include "platform/declarative/Shape.hpp"

declarative::AnyView KTWatchButtonStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    return configuration.label.font(declarative::Font::headline())
        .padding(declarative::Edge::horizontal, 14)
        .padding(declarative::Edge::vertical, 7)
        .foregroundColor(textColor)
        .background(declarative::ColorView(configuration.isPressed ? pressedColor : backgroundColor))
        .clipShape(
            declarative::Shape::roundedRectangle(cornerRadius, declarative::RoundedCornerStyle::continuous));
}
