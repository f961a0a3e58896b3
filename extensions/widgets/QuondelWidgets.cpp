/*
 * Builds the bundle's list of widget declarations and finds one by its exact kind.
 */
#include "extensions/widgets/QuondelWidgets.hpp"

#include "extensions/widgets/GraphWidget.hpp"
#include "extensions/widgets/QuickActionWidget.hpp"

std::vector<WidgetDeclaration> QuondelWidgets::body() {
    return {GraphWidget::declaration(), QuickActionWidget::declaration()};
}

// The list is made anew for each lookup, so the match is returned as a copy.
std::optional<WidgetDeclaration> QuondelWidgets::widget(std::string_view kind) {
    for (auto& w : body())
        if (w.kind == kind) return w;
    return std::nullopt;
}
