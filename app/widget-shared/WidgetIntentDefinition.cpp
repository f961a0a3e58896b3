/*
 * Supplies the data from which a configuration sheet is built. parameters picks a fixed list by
 * intent class name, casesOf fills in the choices of an enumeration, and displayName gives each
 * choice its text. Choices and defaults travel as plain integers, so the order of the enumerators
 * matters as well as their names.
 */
#include "app/widget-shared/WidgetIntentDefinition.hpp"

#include "platform/foundation/StringTable.hpp"

using foundation::T;
using widgets::WidgetParameter;

std::string WidgetIntentDefinition::displayName(INDecimalPlaces places) {
    switch (places) {
    case INDecimalPlaces::unspecified:
    case INDecimalPlaces::automatic:
        return T("Automatic");
    case INDecimalPlaces::zeroPlaces:
        return T("No Decimal Places");
    case INDecimalPlaces::onePlace:
        return T("1 Decimal Place");
    case INDecimalPlaces::twoPlaces:
        return T("2 Decimal Places");
    case INDecimalPlaces::threePlaces:
        return T("3 Decimal Places");
    case INDecimalPlaces::fourPlaces:
        return T("4 Decimal Places");
    }
    // Only a value outside the enumeration gets here, and it reads like unspecified.
    return T("Automatic");
}

std::string WidgetIntentDefinition::displayName(INChartDays days) {
    switch (days) {
    case INChartDays::sevenDays:
        return T("7 Days");
    case INChartDays::oneMonth:
        return T("1 Month");
    case INChartDays::unspecified:
    case INChartDays::threeMonths:
        return T("3 Months");
    case INChartDays::sixMonths:
        return T("6 Months");
    case INChartDays::twelveMonths:
        return T("12 Months");
    }
    return T("3 Months");
}

namespace {

// The cases from `first` to `last`: unspecified (0) is never offered.
template <class Enum> std::vector<widgets::WidgetParameterCase> casesOf(Enum first, Enum last) {
    // Steps through the integers, so the enumerators between the two ends must be consecutive.
    // From automatic to fourPlaces it runs from 1 to 6 and gives six choices, both ends included.
    std::vector<widgets::WidgetParameterCase> out;
    for (int v = static_cast<int>(first); v <= static_cast<int>(last); ++v)
        out.push_back({v, WidgetIntentDefinition::displayName(static_cast<Enum>(v))});
    return out;
}

} // namespace

std::vector<WidgetParameter> WidgetIntentDefinition::parameters(const std::string& intentClass) {
    using Kind = WidgetParameter::Kind;
    // The currencies are objects, so they list no cases and no default; the two enumerations give
    // both.
    if (intentClass == "GraphWidgetConfigIntent")
        return {{"fromCurrency", T("From"), Kind::object, true, {}, std::nullopt},
                {"toCurrency", T("To"), Kind::object, true, {}, std::nullopt},
                {"decimalPlaces", T("Decimal Places"), Kind::enumeration, false,
                 casesOf(INDecimalPlaces::automatic, INDecimalPlaces::fourPlaces),
                 static_cast<int>(INDecimalPlaces::automatic)},
                {"chartDays", T("Chart Period"), Kind::enumeration, false,
                 casesOf(INChartDays::sevenDays, INChartDays::twelveMonths),
                 static_cast<int>(INChartDays::threeMonths)}};
    // The key is the one SelectQuickActionIntent reads and writes its action under.
    if (intentClass == "SelectQuickActionIntent")
        return {{"action", T("Action"), Kind::object, false, {}, std::nullopt}};
    return {};
}
