/*
 * Builds a rounded button that lightens and grows when pressed.
 */
#include "packages/widget-components/KTButtonStyle.hpp"

#include "platform/declarative/Shape.hpp"

declarative::AnyView KTButtonStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    // Applied last, so text, box and corners grow together: a box 200 wide shows at 204. The clip
    // uses a reduced radius: a `cornerRadius` of 15 rounds at 10.
    double s = configuration.isPressed ? 1.02 : 1;
    return configuration.label.foregroundColor(graphics::Color::white(1, 0.8))
        .padding(declarative::Edge::vertical, 8)
        .padding(declarative::Edge::horizontal, 12)
        .background(
            declarative::ColorView(configuration.isPressed ? graphics::Color::white(0.2) : backgroundColor))
        .clipShape(declarative::Shape::roundedRectangle(cornerRadius / 1.5,
                                                        declarative::RoundedCornerStyle::continuous))
        .scaleEffect(s, s);
}
