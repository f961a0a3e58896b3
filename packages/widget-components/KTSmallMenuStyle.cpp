#include "packages/widget-components/KTSmallMenuStyle.hpp"

#include "packages/widget-components/KTSmallButtonStyle.hpp"
#include "platform/declarative/Shape.hpp"

declarative::AnyView KTSmallMenuStyle::makeBody(const ButtonStyleConfiguration& configuration) const {
    return configuration.label.font(textFont)
        .padding(declarative::Edge::vertical, padding)
        .padding(declarative::Edge::horizontal, padding + 2)
        .foregroundColor(textColor)
        .clipShape(declarative::Shape::roundedRectangle(KTSmallButtonStyle::cornerRadius(),
                                                        declarative::RoundedCornerStyle::continuous));
}
