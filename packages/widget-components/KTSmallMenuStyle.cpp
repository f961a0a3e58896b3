#include "packages/widget-components/KTSmallMenuStyle.hpp"

#include "packages/widget-components/KTSmallButtonStyle.hpp"
#include "packages/widget-components/MenuView.hpp"
#include "platform/declarative/Shape.hpp"

declarative::AnyView KTSmallMenuStyle::makeBody(const MenuStyleConfiguration& configuration) const {
    // The padding lies inside the menu's button, so the whole padded box takes the touches (the
    // rectangle content shape).
    declarative::AnyView label = configuration.label.padding(declarative::Edge::vertical, padding)
                                     .padding(declarative::Edge::horizontal, padding + 2);
    return declarative::AnyView(MenuView(label, configuration.content))
        .font(textFont)
        .foregroundColor(textColor)
        .clipShape(declarative::Shape::roundedRectangle(KTSmallButtonStyle::cornerRadius(),
                                                        declarative::RoundedCornerStyle::continuous));
}
