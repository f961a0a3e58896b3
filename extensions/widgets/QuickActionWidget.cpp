/*
 * Declares the quick-action widget for the circular family alone and names the intent whose chosen
 * action its entries carry.
 */
#include "extensions/widgets/QuickActionWidget.hpp"

#include "platform/foundation/StringTable.hpp"

WidgetDeclaration QuickActionWidget::declaration() {
    return {kind,
            foundation::T("Custom Action"),
            foundation::T("NOTE: Just add and tap on the widget while editing to customize."),
            {declarative::WidgetFamily::accessoryCircular},
            "SelectQuickActionIntent"};
}
