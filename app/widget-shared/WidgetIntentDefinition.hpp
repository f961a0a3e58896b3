#pragma once
// The widget intents' definition, as the configuration sheet shows it: each intent's parameters in
// order with their titles, and the enumerations' cases with their display names and defaults. The
// configuration extension hands it to the widget host.
#include <string>
#include <vector>

#include "app/widget-shared/INChartDays.hpp"
#include "app/widget-shared/INDecimalPlaces.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

class WidgetIntentDefinition {
  public:
    WidgetIntentDefinition() = delete;
    // None for a class that is no widget intent.
    static std::vector<widgets::WidgetParameter> parameters(const std::string& intentClass);

    // The names of the values, in the running program's language. Unspecified reads as what the
    // widget makes of it: the automatic decimal places, three months.
    static std::string displayName(INDecimalPlaces places);
    static std::string displayName(INChartDays days);
};
