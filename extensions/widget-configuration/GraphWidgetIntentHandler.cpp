/*
 * Supplies the rate-graph widget's currency choices and starting currencies from the rate catalog,
 * the stored favourites and the current locale. The from and to option requests share one list
 * builder, so for the same search they offer the same currencies. Listed and default currencies
 * alike are turned into intent objects by one function, so a currency looks the same in a list as
 * it does when preselected.
 */
#include "extensions/widget-configuration/GraphWidgetIntentHandler.hpp"

#include <unicode/unistr.h>

#include <algorithm>

#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

// Case-insensitive containment by Unicode case folding.
bool containsFolded(const std::string& text, const icu::UnicodeString& foldedNeedle) {
    // Only the text is folded here. The needle must arrive already folded, or a search typed in
    // capitals would match nothing.
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
    s.foldCase();
    return s.indexOf(foldedNeedle) >= 0;
}

} // namespace

std::shared_ptr<INCurrency> GraphWidgetIntentHandler::offeredCurrency(const KTCurrency& currency) {
    const std::string name = foundation::localizedCapitalized(currency.name);
    return std::make_shared<INCurrency>(name, currency.code, name, std::nullopt);
}

intents::INObjectCollection<INCurrency>
GraphWidgetIntentHandler::currencyOptions(const std::optional<std::string>& searchTerm) {
    const auto& all = KTCurrencyManager::shared().allSupportedCurrencyObjects();
    std::vector<std::shared_ptr<INCurrency>> items;
    // An absent term asks for the suggestions. A term that is present but empty still goes to the
    // search below.
    if (!searchTerm) {
        const auto favourites = UserDefaultsManager::favouriteCurrencies();
        // Walking the catalog and not the favourites gives catalog order, offers a favourite
        // stored twice once, and drops stored codes the catalog lacks.
        for (const auto& c : all)
            if (std::find(favourites.begin(), favourites.end(), c.code) != favourites.end())
                items.push_back(offeredCurrency(c));
        return intents::INObjectCollection<INCurrency>(std::vector<intents::INObjectSection<INCurrency>>{
            {foundation::T("Favourite"), std::move(items)}});
    }
    icu::UnicodeString needle = icu::UnicodeString::fromUTF8(*searchTerm);
    needle.foldCase();
    for (const auto& c : all)
        if (containsFolded(c.name, needle) || containsFolded(c.code, needle))
            items.push_back(offeredCurrency(c));
    return intents::INObjectCollection<INCurrency>(std::move(items));
}

void GraphWidgetIntentHandler::provideFromCurrencyOptionsCollectionForGraphWidgetConfig(
    const GraphWidgetConfigIntent&, std::optional<std::string> searchTerm, CollectionCompletion completion) {
    completion(currencyOptions(searchTerm), std::nullopt);
}

void GraphWidgetIntentHandler::provideToCurrencyOptionsCollectionForGraphWidgetConfig(
    const GraphWidgetConfigIntent&, std::optional<std::string> searchTerm, CollectionCompletion completion) {
    completion(currencyOptions(searchTerm), std::nullopt);
}

std::shared_ptr<INCurrency>
GraphWidgetIntentHandler::defaultFromCurrencyForGraphWidgetConfig(const GraphWidgetConfigIntent&) {
    const auto local = foundation::Locale::current().currencyCode();
    // An empty optional is unequal to "USD", so a locale without a currency needs no test of its
    // own.
    const std::string code = local == "USD" ? "EUR" : "USD";
    return offeredCurrency(KTCurrencyManager::shared().getCurrencyObject(code));
}

std::shared_ptr<INCurrency>
GraphWidgetIntentHandler::defaultToCurrencyForGraphWidgetConfig(const GraphWidgetConfigIntent&) {
    auto local = foundation::Locale::current().currencyCode();
    // A locale currency outside the catalog would offer the placeholder "NAN".
    std::string code = local.value_or("EUR");
    // With locale currency XXX the code is unsupported and becomes EUR. The fallback itself is not
    // looked up again.
    if (!KTCurrencyManager::isSupportedCurrencyCode(code)) code = code == "EUR" ? "USD" : "EUR";
    return offeredCurrency(KTCurrencyManager::shared().getCurrencyObject(code));
}
