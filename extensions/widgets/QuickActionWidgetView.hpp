#pragma once
// The quick-action widget's drawing: one action's icon in the circular lock-screen family (or the
// two codes of a currency pair), its colours by the rendering mode, and the link the app opens
// with when the widget is tapped.
#include <optional>
#include <string>

#include "extensions/widgets/WidgetAction.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Color.hpp"

struct QuickActionWidgetView {
    std::optional<WidgetAction> widgetActionType;
    // For currencyPair: two codes joined by "_" ("USD_EUR").
    std::optional<std::string> widgetCurrencyPair;

    static const graphics::Color& quickActionTintColor();
    static const graphics::Color& quickActionBackgroundColor();

    // The colours of a rendering mode.
    struct Palette {
        graphics::Color icon;
        graphics::Color pairGradientBase;
        graphics::Color pairUpperText;
        graphics::Color pairLowerFill;
    };
    static Palette palette(declarative::WidgetRenderingMode mode);
    // The pair's codes: its first two parts at "_", upper-cased, when both are catalog codes.
    struct PairCodes {
        std::string first, second;
        bool operator==(const PairCodes&) const = default;
    };
    static std::optional<PairCodes> pairCodes(const std::optional<std::string>& pair);
    // The link a tap opens: none for app and for a pair that is absent; the tutorial link when not
    // configured or when the pair is not two catalog codes. Path parts are percent-encoded.
    static std::optional<std::string> link(std::optional<WidgetAction> action,
                                           const std::optional<std::string>& pair);
    static constexpr const char* kTutorialLink = "quondel://quick_launch_widget_tutorial/";

    declarative::AnyView body(const declarative::Environment& environment) const;
};
