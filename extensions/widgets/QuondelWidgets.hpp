#pragma once
// The widgets extension's bundle: the rate-graph widget, then the quick-action widget.
#include <optional>
#include <string_view>
#include <vector>

#include "extensions/widgets/WidgetDeclaration.hpp"

class QuondelWidgets {
  public:
    QuondelWidgets() = delete;
    static std::vector<WidgetDeclaration> body();
    // The declaration of a kind; none for a kind the bundle does not offer.
    static std::optional<WidgetDeclaration> widget(std::string_view kind);
};
