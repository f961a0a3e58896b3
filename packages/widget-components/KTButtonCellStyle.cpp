/*
 * Builds a flat cell button from its label and pressed state.
 */
#include "packages/widget-components/KTButtonCellStyle.hpp"

#include "platform/declarative/Shape.hpp"

declarative::AnyView KTButtonCellStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    // Padding precedes the background, so the colour reaches the box's edges.
    return configuration.label.foregroundColor(graphics::Color::white(1, 0.8))
        .padding(declarative::Edge::vertical, 8)
        .padding(declarative::Edge::horizontal, 12)
        .background(
            declarative::ColorView(configuration.isPressed ? graphics::Color::white(0.1) : backgroundColor));
}
