/*
 * Builds the view tree for one quick-action entry and picks the link a tap opens. The stored
 * action and pair go through body, which first checks the pair, then asks actionContent or
 * notConfiguredContent for the picture, attaches the link and adds the background. pairCodes is
 * the single judge of a pair: body, link and the drawing all call it, so the picture and the link
 * agree. Colours come from palette, keyed by the rendering mode that body reads from the
 * environment and hands down to the helpers.
 */
#include "extensions/widgets/QuickActionWidgetView.hpp"

#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/widgets/WidgetAssets.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/widget-components/Backport.hpp"
#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/LinearGradient.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/foundation/URLSession.hpp"

using namespace declarative;
using graphics::FontWeight;

namespace {

// Works on its own copy and touches only the ASCII letters a to z, so "usd" becomes "USD" while
// other bytes, UTF-8 sequences included, pass through whatever the locale.
std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// An image put through the icon steps: resizable, fitted, weighted, scaled about its centre, in
// the mode's icon colour, marked accentable outside full colour.
AnyView actionIcon(const Image& image, FontWeight weight, double scale, WidgetRenderingMode mode) {
    const bool fullColor = mode == WidgetRenderingMode::fullColor;
    AnyView icon = ImageView::resizable(image).aspectRatio(std::nullopt, ContentMode::fit);
    icon = backport(icon).fontWeight(weight);
    icon = icon.scaleEffect(scale, scale).foregroundColor(QuickActionWidgetView::palette(mode).icon);
    return onCondition(icon, !fullColor, [](AnyView v) { return v.widgetAccentable(true); });
}

// The base icon with the cut-out icon's shape punched through it.
AnyView knockOut(const AnyView& base, const AnyView& cutOut) {
    return reverseMask(base, Alignment::center(), cutOut);
}

// Both icons are fitted to the same space, so cutOutScale is measured against the full-size
// circle: 0.4 leaves a wider rim around the hole than 0.5 does.
AnyView symbolKnockOut(const char* cutOutSymbol, FontWeight cutOutWeight, double cutOutScale,
                       WidgetRenderingMode mode) {
    return knockOut(actionIcon(Image::systemName("circle.fill"), FontWeight::medium, 1.0, mode),
                    actionIcon(Image::systemName(cutOutSymbol), cutOutWeight, cutOutScale, mode));
}

// Draws the two codes as the halves of one disc. The codes are expected to have passed pairCodes,
// because they are looked up in the catalog here without another check.
AnyView pairLayout(const QuickActionWidgetView::PairCodes& codes, WidgetRenderingMode mode) {
    const auto& catalog = KTCurrencyManager::shared();
    // The text drawn is the code held by the catalog entry, not the string that came in with the
    // pair.
    const std::string first = catalog.getCurrencyObject(codes.first).code;
    const std::string second = catalog.getCurrencyObject(codes.second).code;
    // The user's keypad setting decides which code goes on top. For "USD_EUR" with the input at
    // the bottom, USD is the upper code and EUR the lower; otherwise EUR is the upper and USD the
    // lower.
    const bool inputAtBottom = UserDefaultsManager::shared().isInputAtBottom();
    const std::string upper = inputAtBottom ? first : second;
    const std::string lower = inputAtBottom ? second : first;
    const auto palette = QuickActionWidgetView::palette(mode);
    const Font codeFont = Font::callout().weight(FontWeight::semibold);
    // Both halves get this same flexible frame, from zero to unbounded, so the length of a code
    // does not decide how the disc is divided.
    const FlexibleFrame fill{0, infinity, 0, infinity};

    // The gradient fades downwards to 70% of the base colour's own alpha. With an opaque base it
    // runs from 1 to 0.7, and the 0.3 opacity put on the layer outside vibrant mode turns that
    // into 0.3 at the top and 0.21 at the bottom.
    LinearGradient gradient{Gradient({palette.pairGradientBase, palette.pairGradientBase.withAlphaComponent(
                                                                    palette.pairGradientBase.alpha * 0.7)}),
                            UnitPoint::top(), UnitPoint::bottom()};
    // The top padding pushes this code down towards the disc's middle, where the circle is widest.
    // A code too wide for its half may shrink to half its size before it is cut short.
    AnyView upperCode = backport(Text::verbatim(upper).font(codeFont).foregroundColor(palette.pairUpperText))
                            .monospacedDigit()
                            .view.widgetAccentable(true)
                            .minimumScaleFactor(0.5)
                            .padding(Edge::top, 6);
    // The gradient comes first in the stack so that the code is drawn over it. Only the code is
    // marked accentable, which keeps the two in separate tint groups in accented mode.
    AnyView upperHalf =
        ZStack(Alignment::center(),
               {GradientView(gradient).opacity(mode == WidgetRenderingMode::vibrant ? 1.0 : 0.3), upperCode})
            .frame(fill);

    AnyView lowerFill = AnyView(ColorView(palette.pairLowerFill)).widgetAccentable(true);
    if (mode != WidgetRenderingMode::fullColor) {
        // The code shows as a hole in the fill.
        AnyView code = backport(Text::verbatim(lower).font(codeFont))
                           .monospacedDigit()
                           .view.minimumScaleFactor(0.5)
                           .padding(Edge::bottom, 6);
        // Only the shape of the text matters to the mask, so the code is given no foreground
        // colour, unlike the upper one. Its bottom padding mirrors the upper code's top padding
        // and lifts it towards the middle.
        lowerFill = reverseMask(lowerFill, Alignment::center(), code);
    }
    AnyView lowerHalf = ZStack(Alignment::center(), {lowerFill}).frame(fill);
    // Zero spacing makes the halves meet without a gap, and the circle is applied to the finished
    // stack so that one edge trims both. White serves only as an opaque mask and is never seen.
    return VStack(HorizontalAlignment::center, 0, {upperHalf, lowerHalf})
        .mask(Shape::circle().fill(StandardColor::white()));
}

// Shows the symbol of the current input currency, read from the user defaults each time the view
// is built, on top of the hole cut in the disc. The symbol is stacked last so that it lies over
// the icon.
AnyView denominationContent(WidgetRenderingMode mode) {
    const auto currency =
        KTCurrencyManager::shared().getCurrencyObject(UserDefaultsManager::inputCurrencyCode());
    AnyView symbol = backport(Text::verbatim(currency.symbol).font(Font::subheadline()))
                         .monospacedDigit()
                         .view.offset(0, 2);
    return ZStack(Alignment::center(),
                  {symbolKnockOut("rectangle.stack.fill", FontWeight::medium, 0.5, mode), symbol});
}

AnyView actionContent(WidgetAction action, const std::optional<std::string>& pair, WidgetRenderingMode mode) {
    // Full colour has a background layer of its own, so the app and all-clear icons are drawn
    // there as bare glyphs at half size. The other modes have no such layer and take the full-size
    // variant with the circle built in.
    const bool full = mode == WidgetRenderingMode::fullColor;
    switch (action) {
    case WidgetAction::app:
        return actionIcon(WidgetAssets::image(full ? "varnel.icon" : "varnel.icon.circle.fill"),
                          FontWeight::medium, full ? 0.5 : 1.0, mode);
    case WidgetAction::allClear:
        return actionIcon(WidgetAssets::image(full ? "morvo.ac" : "morvo.ac.circle.fill"), FontWeight::medium,
                          full ? 0.5 : 1.0, mode);
    case WidgetAction::bookmark:
        return actionIcon(WidgetAssets::image("morvo.bookmark.circle.fill"), FontWeight::medium, 1.0, mode);
    case WidgetAction::forex:
        return actionIcon(WidgetAssets::image("varnel.forex.circle.fill"), FontWeight::medium, 1.0, mode);
    case WidgetAction::chart:
        return ZStack(Alignment::center(),
                      {symbolKnockOut("chart.line.uptrend.xyaxis", FontWeight::semibold, 0.4, mode)});
    case WidgetAction::denomination:
        return denominationContent(mode);
    case WidgetAction::currencyPair:
        // body has already turned a malformed pair into the unconfigured state, so coming from
        // there the empty view below stands for a pair that is absent.
        if (auto codes = QuickActionWidgetView::pairCodes(pair)) return pairLayout(*codes, mode);
        return AnyView();
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return AnyView();
}

// Stands in for a missing action and, through body, for a pair that is present but not valid.
AnyView notConfiguredContent(WidgetRenderingMode mode) {
    return symbolKnockOut("bolt.fill", FontWeight::medium, 0.5, mode);
}

} // namespace

// Made on the first call and kept for the life of the process, so the returned reference stays
// valid.
const graphics::Color& QuickActionWidgetView::quickActionTintColor() {
    static const graphics::Color color = graphics::Color::hsb(0.43, 0.71, 1.0);
    return color;
}

// The same numbers are written out again in palette as the full-colour pairLowerFill, so changing
// them here does not change the pair's lower half.
const graphics::Color& QuickActionWidgetView::quickActionBackgroundColor() {
    static const graphics::Color color = graphics::Color::hsb(0.58, 0.88, 0.25);
    return color;
}

// The braces fill Palette by position: icon, gradient base, upper text, lower fill. Reordering the
// struct's fields would silently swap colours, as all four have the same type.
QuickActionWidgetView::Palette QuickActionWidgetView::palette(WidgetRenderingMode mode) {
    const auto white = StandardColor::white();
    switch (mode) {
    case WidgetRenderingMode::fullColor:
        return {quickActionTintColor(), graphics::Color::hsb(0.58, 0.88, 0.45),
                graphics::Color::hsb(0.43, 0.71, 1.0), graphics::Color::hsb(0.58, 0.88, 0.25)};
    case WidgetRenderingMode::accented:
        return {white, graphics::Color::black(0.5), white, white.withAlphaComponent(0.9)};
    case WidgetRenderingMode::vibrant:
        return {white, graphics::Color::black(0.6), white, white};
    }
    return {white, graphics::Color::black(0), white, white};
}

// Splits at the first "_" and stops at a second one. For "usd_eur_x" the separators are at 3 and
// 7, so the parts are "USD" and "EUR" and the rest is ignored. Without a second separator the
// second part runs to the end of the text, and a text without any separator gives no pair.
std::optional<QuickActionWidgetView::PairCodes>
QuickActionWidgetView::pairCodes(const std::optional<std::string>& pair) {
    if (!pair) return std::nullopt;
    const auto split = pair->find('_');
    if (split == std::string::npos) return std::nullopt;
    const auto end = pair->find('_', split + 1);
    PairCodes codes{
        upperCased(pair->substr(0, split)),
        upperCased(pair->substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1))};
    // Upper-casing comes before this lookup, so lower-case input can match. Both codes must be
    // supported, but they need not differ.
    if (!KTCurrencyManager::isSupportedCurrencyCode(codes.first) ||
        !KTCurrencyManager::isSupportedCurrencyCode(codes.second))
        return std::nullopt;
    return codes;
}

// Expects the action as body has adjusted it, yet checks the pair itself as well, so a direct
// caller gets the tutorial link for a malformed pair too.
std::optional<std::string> QuickActionWidgetView::link(std::optional<WidgetAction> action,
                                                       const std::optional<std::string>& pair) {
    if (!action) return std::string(kTutorialLink);
    switch (*action) {
    case WidgetAction::app:
        return std::nullopt;
    case WidgetAction::allClear:
        return "quondel://action/allClear/";
    case WidgetAction::bookmark:
        return "quondel://bookmarkPage/";
    case WidgetAction::forex:
        return "quondel://forexPage/";
    case WidgetAction::chart:
        return "quondel://chartPage/";
    case WidgetAction::denomination:
        return "quondel://denominationPage/";
    case WidgetAction::currencyPair:
        if (!pair) return std::nullopt;
        // The link is built from the normalised codes rather than the stored text, so "usd_eur_x"
        // ends in "USD_EUR".
        if (auto codes = pairCodes(pair))
            return "quondel://currency_pairs/" + foundation::percentEncode(codes->first) + "_" +
                   foundation::percentEncode(codes->second);
        return std::string(kTutorialLink);
    }
    return std::nullopt;
}

AnyView QuickActionWidgetView::body(const Environment& environment) const {
    const WidgetRenderingMode mode = environment.widgetRenderingMode;
    // A pair that is not two catalog codes shows what an unconfigured widget shows.
    std::optional<WidgetAction> action = widgetActionType;
    // Clearing the action here, before content and link are chosen, makes both follow the
    // unconfigured path. An absent pair is left alone: it keeps its action and ends up with empty
    // content and no link.
    if (action == WidgetAction::currencyPair && widgetCurrencyPair && !pairCodes(widgetCurrencyPair))
        action = std::nullopt;
    AnyView content = action ? actionContent(*action, widgetCurrencyPair, mode) : notConfiguredContent(mode);
    if (auto url = link(action, widgetCurrencyPair)) content = content.widgetURL(*url);
    std::vector<AnyView> layers;
    // Layers are drawn in order, so the background has to be added before the content. The other
    // modes get no colour layer.
    if (mode == WidgetRenderingMode::fullColor) layers.push_back(ColorView(quickActionBackgroundColor()));
    layers.push_back(content);
    // The container background is clear in all modes, which leaves the layer above as the only
    // colour behind the icon.
    return backport(ZStack(Alignment::center(), layers)).containerBackground([] {
        return AnyView(ColorView(StandardColor::clear()));
    });
}
