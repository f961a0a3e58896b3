/*
 * Builds both halves of the pair with one local lambda and joins them around a chevron. The font
 * is applied once to the whole row, while the dimming from the colour scheme goes on the codes and
 * the chevron but not on the flags.
 */
#include "app/widget-shared/ChartCurrencyInfoView.hpp"

#include "app/widget-shared/WidgetStyle.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

AnyView ChartCurrencyInfoView::body(const Environment& environment) const {
    double dim = WidgetStyle::dim(environment.colorScheme);
    // Captures by reference, which is fine because it is called only within this body. The spacing
    // separates flag and code, so it has no effect when showFlag is false.
    auto side = [&](const KTCurrency& c, double spacing) {
        std::vector<AnyView> children;
        if (showFlag) children.push_back(WidgetStyle::flag(c, 10));
        // A code shrinks a little rather than being cut in the narrowest previews.
        children.push_back(Text::verbatim(c.code).opacity(dim).lineLimit(1).minimumScaleFactor(0.7));
        return HStack(VerticalAlignment::center, spacing, std::move(children));
    };
    AnyView chevron =
        ImageView(Image::systemName("chevron.right")).font(Font::system(7)).opacity(dim).offset(-0.5, 0);
    AnyView caption = HStack({side(fromCurrency, 4), chevron, side(toCurrency, 5)}).font(font);
    return whenRedacted(caption, [](AnyView v) { return v.hidden(); })
        .accessibilityIdentifier("ChartCurrencyInfoView");
}
