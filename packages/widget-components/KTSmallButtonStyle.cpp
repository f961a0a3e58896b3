/*
 * Styles a button's label with font, padding, colour, a pressed highlight and a rounded clip, in
 * that order.
 */
#include "packages/widget-components/KTSmallButtonStyle.hpp"

#include "platform/declarative/Shape.hpp"
#include "platform/foundation/ProcessInfo.hpp"

double KTSmallButtonStyle::cornerRadius() {
    // KTSmallMenuStyle calls this too, so a change here reshapes both.
    return foundation::ProcessInfo::processInfo().isOperatingSystemAtLeast({16, 4, 0}) ? 16 : 8;
}

declarative::AnyView KTSmallButtonStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    // The background follows the padding so that it fills the padded box, not just the text:
    // padding 6 gives 6 above and below, 8 at the sides.
    return configuration.label.font(textFont)
        .padding(declarative::Edge::vertical, padding)
        .padding(declarative::Edge::horizontal, padding + 2)
        .foregroundColor(textColor)
        .background(declarative::ColorView(configuration.isPressed ? graphics::Color::white(1, 0.2)
                                                                   : graphics::Color::black(0)))
        .clipShape(declarative::Shape::roundedRectangle(cornerRadius(),
                                                        declarative::RoundedCornerStyle::continuous));
}
