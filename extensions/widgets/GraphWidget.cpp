/*
 * Builds the graph widget's declaration. The intent is given by name, the same string the
 * configuration program takes after --intent.
 */
#include "extensions/widgets/GraphWidget.hpp"

#include "platform/foundation/StringTable.hpp"

WidgetDeclaration GraphWidget::declaration() {
    using declarative::WidgetFamily;
    return {kind,
            foundation::T("Varnel"),
            foundation::T("Keep track of the currency value."),
            {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge,
             WidgetFamily::accessoryRectangular},
            "GraphWidgetConfigIntent"};
}
