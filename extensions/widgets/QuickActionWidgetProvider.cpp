/*
 * Wraps a given configuration in entries and offers ready-made configurations. Snapshot and
 * timeline pass the intent on unread, even when null, because QuickActionWidgetEntryView copes
 * with a missing configuration or action.
 */
#include "extensions/widgets/QuickActionWidgetProvider.hpp"

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widgets/WidgetAction.hpp"
#include "platform/foundation/StringFormat.hpp"

std::shared_ptr<SelectQuickActionIntent> QuickActionWidgetProvider::placeholderIntent() {
    auto intent = std::make_shared<SelectQuickActionIntent>();
    intent->setAction(std::make_shared<INAction>("morvo", "------"));
    return intent;
}

QuickActionWidgetEntry QuickActionWidgetProvider::placeholder() const {
    return {foundation::Date::now(), placeholderIntent(), std::nullopt};
}

void QuickActionWidgetProvider::getSnapshot(std::shared_ptr<const SelectQuickActionIntent> intent,
                                            const EntryCompletion& completion) const {
    completion({foundation::Date::now(), std::move(intent), std::nullopt});
}

void QuickActionWidgetProvider::getTimeline(std::shared_ptr<const SelectQuickActionIntent> intent,
                                            const TimelineCompletion& completion) const {
    // The entry holds nothing that ages, only the configuration, so no reload is requested.
    completion({{{foundation::Date::now(), std::move(intent), std::nullopt}}, TimelineReloadPolicy::never()});
}

std::vector<QuickActionRecommendation> QuickActionWidgetProvider::recommendations() const {
    std::vector<QuickActionRecommendation> out;
    for (WidgetAction action : allWidgetActions()) {
        if (action == WidgetAction::bookmark) continue;
        const std::string actionTitle = title(action);
        // A pair recommendation needs a real pair where the configuration options put one; the
        // title there would show the not-configured content.
        const std::string identifier =
            action == WidgetAction::currencyPair
                ? UserDefaultsManager::inputCurrencyCode() + "_" + UserDefaultsManager::outputCurrencyCode()
                : actionTitle;
        // With USD as input and EUR as output, the pair's identifier is USD_EUR, which
        // widgetCurrencyPair later returns unchanged.
        auto item =
            std::make_shared<INAction>(identifier, foundation::localizedCapitalized(descriptionText(action)));
        // The type must be the raw value that widgetActionFromRawValue recognises; without it the
        // widget would draw its not-configured content.
        item->setType(rawValue(action));
        // Each recommendation gets an intent of its own, so changing one leaves the others alone.
        auto intent = std::make_shared<SelectQuickActionIntent>();
        intent->setAction(std::move(item));
        out.push_back({std::move(intent), actionTitle});
    }
    return out;
}
