/*
 * Scales the label slightly on press.
 */
#include "packages/widget-components/KTButtonHomeCellStyle.hpp"

#include "platform/declarative/Shape.hpp"

declarative::AnyView KTButtonHomeCellStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    // One factor for both axes keeps the label's proportions.
    double s = configuration.isPressed ? 0.99 : 1;
    return configuration.label.scaleEffect(s, s);
}
