#pragma once
// The rate-graph widget: a configured pair's chart with its latest rate and a board of the
// favourites, in the three home-screen sizes and the rectangular lock-screen family.
#include "extensions/widgets/GraphWidgetEntry.hpp"
#include "extensions/widgets/GraphWidgetProvider.hpp"
#include "extensions/widgets/WidgetDeclaration.hpp"

class GraphWidget {
  public:
    using Entry = GraphWidgetEntry;
    using Provider = GraphWidgetProvider;
    static constexpr const char* kind = "com.halvenworks.quondel.quondel-widget";
    static WidgetDeclaration declaration();
};
