/*
 * Builds the quick-action widget's options in two passes: first the fixed actions, then the
 * currency pairs read out of the stored quick-action codes. An option's type holds the raw value
 * of its action, and a pair's identifier holds its two currency codes. The list is put together
 * anew on each call, so it follows the current settings.
 */
#include "extensions/widget-configuration/QuickActionWidgetIntentHandler.hpp"

#include <algorithm>
#include <vector>

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widgets/WidgetAction.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

// Empty parts are kept: "cc__eur" gives "cc", "" and "eur". A text without an underscore comes
// back as one part.
std::vector<std::string> splitAtUnderscores(const std::string& code) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        auto end = code.find('_', start);
        parts.push_back(code.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Touches only a to z, so the result does not depend on the locale.
std::string asciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

intents::INObjectCollection<INAction> QuickActionWidgetIntentHandler::actionOptions() {
    std::vector<std::shared_ptr<INAction>> items;
    for (WidgetAction action : allWidgetActions()) {
        // Pairs are added below, each with its own currencies.
        if (action == WidgetAction::currencyPair) continue;
        std::string display = foundation::localizedCapitalized(descriptionText(action));
        display.erase(std::remove(display.begin(), display.end(), '"'), display.end());
        auto item = std::make_shared<INAction>(title(action), display);
        item->setType(rawValue(action));
        items.push_back(std::move(item));
    }
    for (const auto& code : UserDefaultsManager::shared().storedQuickActionOrder()) {
        const auto parts = splitAtUnderscores(code);
        // "cc_usd_eur" has three parts and passes; "cc_chf" has two and is skipped. The part count
        // also guards the indexing below.
        if (!code.starts_with("cc") || parts.size() != 3) continue;
        const std::string from = asciiUpper(parts[1]), to = asciiUpper(parts[2]);
        auto item = std::make_shared<INAction>(
            from + "_" + to, foundation::formatString(foundation::T("%@ to %@"), {from, to}));
        item->setType(rawValue(WidgetAction::currencyPair));
        items.push_back(std::move(item));
    }
    return intents::INObjectCollection<INAction>(std::move(items));
}

void QuickActionWidgetIntentHandler::provideActionOptionsCollectionForSelectQuickAction(
    const SelectQuickActionIntent&, CollectionCompletion completion) {
    completion(actionOptions(), std::nullopt);
}
