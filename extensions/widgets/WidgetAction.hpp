#pragma once
// What the quick-action widget can launch. The raw values are the only stored form: they travel
// in the widget's configuration as the action's type and are compared exactly, case included.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class WidgetAction { app, allClear, bookmark, forex, chart, denomination, currencyPair };

// Every action in declaration order (app first, currencyPair last).
const std::vector<WidgetAction>& allWidgetActions();
// The action whose raw value equals `raw` exactly; none for anything else, "" included.
std::optional<WidgetAction> widgetActionFromRawValue(std::string_view raw);
std::string rawValue(WidgetAction action);
// The title key looked up in the string table.
std::string title(WidgetAction action);
// The description: the key as the table gives it for app, allClear and currencyPair; for the four
// pages "Open %@" filled with the page's noun, then every word capitalised.
std::string descriptionText(WidgetAction action);
