#pragma once
// The quick-action widget: one configured action in the circular lock-screen family, opening the
// app at the matching place.
#include "extensions/widgets/QuickActionWidgetEntry.hpp"
#include "extensions/widgets/QuickActionWidgetProvider.hpp"
#include "extensions/widgets/WidgetDeclaration.hpp"

class QuickActionWidget {
  public:
    using Entry = QuickActionWidgetEntry;
    using Provider = QuickActionWidgetProvider;
    static constexpr const char* kind = "com.halvenworks.quondel.qa-widget";
    static WidgetDeclaration declaration();
};
