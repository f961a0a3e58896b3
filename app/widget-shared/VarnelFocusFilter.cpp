/*
 * Describes the focus filter for display: its parameters, their names and titles, and a summary of
 * the current choice. displayRepresentation gathers labels and values into two parallel lists, and
 * joined turns each into one phrase by the current locale's rules. Titles and labels go through
 * the string table when asked for, whereas parameter names are fixed identifiers.
 */
#include "app/widget-shared/VarnelFocusFilter.hpp"

#include <unicode/listformatter.h>

#include <memory>
#include <vector>

#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

// ICU supplies the separators and the closing conjunction, so two items read "Theme and From" in
// English. If no formatter can be made, the result is an empty string.
std::string joined(const std::vector<std::string>& items) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(
        foundation::Locale::current().icu(), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    std::vector<icu::UnicodeString> parts;
    for (const auto& item : items)
        parts.push_back(icu::UnicodeString::fromUTF8(item));
    icu::UnicodeString text;
    if (U_FAILURE(status) || !formatter) return "";
    formatter->format(parts.data(), static_cast<int32_t>(parts.size()), text, status);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

const std::vector<VarnelFocusFilter::Parameter>& VarnelFocusFilter::parameters() {
    static const std::vector<Parameter> all{Parameter::themeMode, Parameter::fromCurrency,
                                            Parameter::toCurrency};
    return all;
}

std::string VarnelFocusFilter::name(Parameter parameter) {
    switch (parameter) {
    case Parameter::themeMode:
        return "themeMode";
    case Parameter::fromCurrency:
        return "fromCurrency";
    case Parameter::toCurrency:
        return "toCurrency";
    }
    // Reached only by a value outside the enumeration; the switch has no default, so compilers can
    // warn when a new case is left out.
    return "themeMode";
}

std::string VarnelFocusFilter::title(Parameter parameter) {
    switch (parameter) {
    case Parameter::themeMode:
        return foundation::T("Theme");
    case Parameter::fromCurrency:
        return foundation::T("Convert From");
    case Parameter::toCurrency:
        return foundation::T("Convert To");
    }
    return foundation::T("Theme");
}

std::string VarnelFocusFilter::title() {
    return foundation::T("Customize Varnel for Your Focus Mode");
}

VarnelFocusFilter::DisplayRepresentation VarnelFocusFilter::displayRepresentation() const {
    // The theme is always listed, so neither list is empty. A label and its value must be added
    // together to keep the positions matched: with only fromCurrency set, the labels are Theme and
    // From, and the values are the theme and that currency's id.
    std::vector<std::string> labels{foundation::T("Theme")}, values;
    values.push_back(themeMode == AppIntentThemeMode::varnelDefault
                         ? foundation::T("Default")
                         : foundation::localizedCapitalized(app_intent_theme_mode::rawValue(themeMode)));
    if (fromCurrency) labels.push_back(foundation::T("From")), values.push_back(fromCurrency->id);
    if (toCurrency) labels.push_back(foundation::T("To")), values.push_back(toCurrency->id);
    return {foundation::T("Set") + " " + joined(labels), joined(values)};
}
