/*
 * Turns a stored code into the title and icon shown for it. QuickActionDisplayContext::current
 * gathers the settings once, and `of` recognises the code and chooses the wording and image from
 * that snapshot. Since `of` takes those settings from its argument, a caller needs a new context
 * after a setting changes.
 */
#include "app/quick-actions/QuickActionDisplay.hpp"

#include <type_traits>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionCode.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

using foundation::T;

QuickActionDisplayContext QuickActionDisplayContext::current() {
    UserDefaultsManager& settings = UserDefaultsManager::shared();
    QuickActionDisplayContext c;
    c.fontMode = ThemeManager::fontMode();
    c.isCurrencyRoundingEnabled = UserDefaultsManager::isCurrencyRoundingEnabled();
    c.showTaxValue = UserDefaultsManager::showTaxValue();
    // Kept as stored; isFeeApplied converts it before comparing.
    c.taxValue = settings.appGroupDefaults().doubleForKey(SettingsKey::taxValue);
    c.isInputAtBottom = settings.isInputAtBottom();
    c.outputCurrencyCode = UserDefaultsManager::outputCurrencyCode();
    return c;
}

std::string QuickActionDisplay::iconName(std::string_view base, FontMode mode) {
    return std::string(base) + imageNameSuffix(mode);
}

std::string QuickActionDisplay::customRateText(std::string_view from, std::string_view to,
                                               std::string_view rate) {
    // The rate is inserted as typed, without parsing or rounding: "eur", "usd" and "1.10" fill the
    // untranslated pattern as "1 EUR = 1.10 USD".
    return foundation::formatString(T("1 %@ = %@ %@"), {QuickActionCode::upperCased(from), std::string(rate),
                                                        QuickActionCode::upperCased(to)});
}

QuickActionDisplay QuickActionDisplay::of(std::string_view code, const QuickActionDisplayContext& context) {
    const std::optional<QuickAction> action = QuickActionCode::recognise(code);
    // An unrecognised code gives a default-constructed display rather than an error.
    if (!action) return {};
    auto icon = [&](std::string_view base) { return iconName(base, context.fontMode); };
    // The final branch handles fees by elimination, so a new action type must get its own branch
    // ahead of it.
    return std::visit(
        [&](const auto& a) -> QuickActionDisplay {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, QuickActionShare>) {
                return {T("Share"), QuickActionAssetIcon{"k_share"}, false};
            } else if constexpr (std::is_same_v<A, QuickActionCamera>) {
                return {T("Camera"), QuickActionAssetIcon{"k_cam"}, false};
            } else if constexpr (std::is_same_v<A, QuickActionRoundingToggle>) {
                // Title and icon describe what the action will do, not the present state: while
                // rounding is on, the title offers to disable it.
                const bool on = context.isCurrencyRoundingEnabled;
                return {T(on ? "Disable Currency Rounding" : "Enable Currency Rounding"),
                        QuickActionSymbolIcon{icon(on ? "k_bg_off" : "k_bg"), context.outputCurrencyCode},
                        true};
            } else if constexpr (std::is_same_v<A, QuickActionGroupConversion>) {
                return {T("Share Play"), QuickActionSystemSymbolIcon{"shareplay", icon("k_bg")}, false};
            } else if constexpr (std::is_same_v<A, QuickActionCurrencyPair>) {
                // Upper-casing affects the display alone; the stored code keeps its case. For
                // "cc_eur_usd" the title is built from EUR and then USD whatever the row order,
                // while the icon has USD as its upper symbol unless the input is at the bottom.
                const std::string from = QuickActionCode::upperCased(a.from);
                const std::string to = QuickActionCode::upperCased(a.to);
                // The upper symbol is the input's when the input row is at the bottom.
                QuickActionPairIcon pair{icon("k_bg_con"), context.isInputAtBottom ? from : to,
                                         context.isInputAtBottom ? to : from};
                return {foundation::formatString(T("%@ to %@"), {from, to}), pair, true};
            } else if constexpr (std::is_same_v<A, QuickActionCustomRate>) {
                return {customRateText(a.from, a.to, a.rate), QuickActionAssetIcon{icon("k_custom")}, true};
            } else {
                // Separates two kinds of bad fee: "abc" does not read and gives an empty display,
                // while "150" reads but is no valid fee, so it goes on to the "not applicable"
                // title below.
                if (!QuickActionCode::parseNumber(a.fee)) return QuickActionDisplay{};
                // A stored or synced code with no fee in it is kept, but runs nothing.
                const std::optional<double> fee = QuickActionCode::applicableFee(a.fee);
                if (!fee)
                    return {foundation::formatString(T("%@ %@% (not applicable)"), {a.title, a.fee}),
                            QuickActionAssetIcon{icon("k_tax_add")}, true};
                // For "tf_5_Tip", the "Remove" wording and k_tax_sub are chosen when the fee
                // caption is on and the stored percentage, as applied, equals 5. With the caption
                // off the result is "Include", whatever percentage is stored.
                const bool applied =
                    QuickActionCode::isFeeApplied(*fee, context.showTaxValue, context.taxValue);
                // The title shows the fee text as stored, not the parsed number, so "5.0" stays
                // "5.0".
                return {foundation::formatString(T(applied ? "Remove %@ %@%" : "Include %@ %@%"),
                                                 {a.title, a.fee}),
                        QuickActionAssetIcon{icon(applied ? "k_tax_sub" : "k_tax_add")}, true};
            }
        },
        *action);
}
