/*
 * Scales the drawn label about its centre in both directions, so 100 points show as 102 while its
 * layout size stays.
 */
#include "packages/widget-components/ScaleButtonStyle.hpp"

#include "platform/declarative/Shape.hpp"

declarative::AnyView ScaleButtonStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    return configuration.label.scaleEffect(configuration.isPressed ? 1.02 : 1,
                                           configuration.isPressed ? 1.02 : 1);
}
