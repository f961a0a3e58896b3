// The quick-action widget's drawing: its links, its knock-out icons and the pair layout, drawn
// through the widget renderer and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "extensions/widgets/QuickActionWidgetView.hpp"
#include "extensions/widgets/tests/support/WidgetsTestSupport.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/WidgetRenderer.hpp"

namespace {

using declarative::WidgetRenderingMode;
using widgets_testing::WidgetsTest;

// No link and the tutorial link mean different things: the app action and a pair action without a
// pair give none, while a missing action or an unusable pair leads to the tutorial.
TEST(QuickActionLinkTest, EachActionOpensItsPage) {
    struct Row {
        std::optional<WidgetAction> action;
        std::optional<std::string> pair;
        std::optional<std::string> link;
    };
    const char* tutorial = "quondel://quick_launch_widget_tutorial/";
    // Pair text is upper-cased and cut to its first two codes, so usd_eur and USD_EUR_X both end
    // as USD_EUR. Both codes must be known: USD_XYZ fails on its second half and USD_E/R never
    // gets its slash into a link.
    for (const Row& row :
         {Row{WidgetAction::app, {}, {}}, Row{WidgetAction::allClear, {}, "quondel://action/allClear/"},
          Row{WidgetAction::bookmark, {}, "quondel://bookmarkPage/"},
          Row{WidgetAction::forex, {}, "quondel://forexPage/"},
          Row{WidgetAction::chart, {}, "quondel://chartPage/"},
          Row{WidgetAction::denomination, {}, "quondel://denominationPage/"}, Row{std::nullopt, {}, tutorial},
          Row{WidgetAction::currencyPair, "usd_eur", "quondel://currency_pairs/USD_EUR"},
          Row{WidgetAction::currencyPair, "USD_EUR_X", "quondel://currency_pairs/USD_EUR"},
          Row{WidgetAction::currencyPair, "USD_XYZ", tutorial},
          Row{WidgetAction::currencyPair, "Custor Currency Pair", tutorial},
          Row{WidgetAction::currencyPair, "USD_E/R", tutorial},
          Row{WidgetAction::currencyPair, std::nullopt, std::nullopt}})
        EXPECT_EQ(QuickActionWidgetView::link(row.action, row.pair), row.link)
            << (row.action ? rawValue(*row.action) : "none") << " " << row.pair.value_or("-");
}

// Only full colour uses the widget's own tint and background. The accented icon is white, and the
// pair's parts differ in opacity, with a gradient base of 0.5 when accented and 0.6 when vibrant.
TEST(QuickActionPaletteTest, ColoursByRenderingMode) {
    const auto full = QuickActionWidgetView::palette(WidgetRenderingMode::fullColor);
    EXPECT_EQ(full.icon, QuickActionWidgetView::quickActionTintColor());
    EXPECT_EQ(full.pairLowerFill, QuickActionWidgetView::quickActionBackgroundColor());
    const auto accented = QuickActionWidgetView::palette(WidgetRenderingMode::accented);
    EXPECT_EQ(accented.icon, graphics::Color::white(1));
    EXPECT_DOUBLE_EQ(accented.pairGradientBase.alpha, 0.5);
    EXPECT_DOUBLE_EQ(accented.pairLowerFill.alpha, 0.9);
    EXPECT_DOUBLE_EQ(QuickActionWidgetView::palette(WidgetRenderingMode::vibrant).pairGradientBase.alpha,
                     0.6);
}

// Shared helpers for tests that look at the finished widget: draw() gives its image, linkOf() the
// link found in the laid-out view, and pixel() reads one colour back. They all use the circular
// family on the small phone, and have to agree on that for positions to match.
class QuickActionDrawingTest : public WidgetsTest {
  protected:
    // Image pixels per point; pixel() needs the same factor as the renderer to find its place.
    static constexpr double kScale = 2;
    declarative::WidgetEnvironment environment(WidgetRenderingMode mode) const {
        return {declarative::WidgetFamily::accessoryCircular, declarative::WidgetDevice::smallPhone,
                declarative::ColorScheme::dark, mode};
    }
    graphics::Image draw(const QuickActionWidgetView& view, WidgetRenderingMode mode) const {
        return declarative::WidgetRenderer::render(view, environment(mode), kScale);
    }
    std::optional<std::string> linkOf(const QuickActionWidgetView& view, WidgetRenderingMode mode) const {
        declarative::ViewHost host(view, declarative::WidgetRenderer::environment(environment(mode)));
        // The link is read only after a layout at the widget's real size, so it comes from the
        // view tree as laid out and not from calling link() directly.
        host.layout(declarative::widgetSize(declarative::WidgetFamily::accessoryCircular,
                                            declarative::WidgetDevice::smallPhone));
        return host.widgetURL();
    }
    // The colour at a point given as fractions of the widget (the drawing has a 12-point margin).
    static graphics::Color pixel(const graphics::Image& image, double fx, double fy) {
        // This must be the size that environment() leads to, or the fractions would point at other
        // parts of the drawing.
        const auto size = declarative::widgetSize(declarative::WidgetFamily::accessoryCircular,
                                                  declarative::WidgetDevice::smallPhone);
        cairo_surface_t* s = image.surface();
        // Cairo asks for a flush before a surface's memory is read directly, since drawing may
        // still be pending.
        cairo_surface_flush(s);
        // The margin is added in points before scaling. For a widget 50 points wide, the middle is
        // (12 + 0.5 * 50) * 2 = pixel 74.
        const int x = static_cast<int>((12 + fx * size.width) * kScale);
        const int y = static_cast<int>((12 + fy * size.height) * kScale);
        // The stride counts bytes and may include padding, so the row is found through the byte
        // pointer, and only then are 32-bit pixels indexed.
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        const double a = ((p >> 24) & 255) / 255.0;
        // Colours are stored multiplied by their alpha, so dividing by it restores them: a red of
        // 64 at alpha 128 gives 0.5. A fully transparent pixel has nothing to restore and reads as
        // black, which also avoids dividing by zero.
        auto channel = [&](int shift) { return a > 0 ? ((p >> shift) & 255) / 255.0 / a : 0.0; };
        return graphics::Color::rgb(channel(16), channel(8), channel(0), a);
    }
    // The tolerance allows up to 7 of 255 steps per channel, enough for rounding and edge
    // smoothing. Alpha is not compared, so a faint colour can match a solid one.
    static bool near(const graphics::Color& a, const graphics::Color& b) {
        return std::abs(a.red - b.red) < 0.03 && std::abs(a.green - b.green) < 0.03 &&
               std::abs(a.blue - b.blue) < 0.03;
    }
};

TEST_F(QuickActionDrawingTest, NotConfiguredIsACircleWithABoltHoleAndTheTutorialLink) {
    const QuickActionWidgetView view{std::nullopt, std::nullopt};
    const auto image = draw(view, WidgetRenderingMode::fullColor);
    // The bolt in the middle shows the background; the ring around it the tint.
    EXPECT_TRUE(near(pixel(image, 0.5, 0.5), QuickActionWidgetView::quickActionBackgroundColor()));
    EXPECT_TRUE(near(pixel(image, 0.2, 0.5), QuickActionWidgetView::quickActionTintColor()));
    EXPECT_EQ(linkOf(view, WidgetRenderingMode::fullColor), QuickActionWidgetView::kTutorialLink);
    // A pair that is no two catalog codes draws the same.
    const QuickActionWidgetView bad{WidgetAction::currencyPair, "Custor Currency Pair"};
    // Equal PNG bytes are a stricter test than near(): the two drawings may not differ in a single
    // pixel.
    EXPECT_EQ(draw(bad, WidgetRenderingMode::fullColor).pngData(), image.pngData());
    EXPECT_EQ(linkOf(bad, WidgetRenderingMode::fullColor), QuickActionWidgetView::kTutorialLink);
    // Without its own background the hole shows what is behind the widget, in white around it.
    const auto vibrant = draw(view, WidgetRenderingMode::vibrant);
    EXPECT_FALSE(near(pixel(vibrant, 0.5, 0.5), QuickActionWidgetView::quickActionBackgroundColor()));
    // Read together with the check before it, this shows that the bolt is neither filled with the
    // widget's background nor covered by the white circle.
    EXPECT_FALSE(near(pixel(vibrant, 0.5, 0.5), graphics::Color::white(1)));
    EXPECT_TRUE(near(pixel(vibrant, 0.2, 0.5), graphics::Color::white(1)));
}

TEST_F(QuickActionDrawingTest, LinksReachTheDrawnWidget) {
    // The app action sets no link, so the view tree must not carry one either.
    EXPECT_FALSE(linkOf({WidgetAction::app, std::nullopt}, WidgetRenderingMode::vibrant));
    EXPECT_EQ(linkOf({WidgetAction::chart, std::nullopt}, WidgetRenderingMode::accented),
              "quondel://chartPage/");
    EXPECT_EQ(linkOf({WidgetAction::currencyPair, "usd_eur"}, WidgetRenderingMode::fullColor),
              "quondel://currency_pairs/USD_EUR");
    // A pair action without a pair stays without a link, unlike a malformed pair, which gets the
    // tutorial.
    EXPECT_FALSE(linkOf({WidgetAction::currencyPair, std::nullopt}, WidgetRenderingMode::fullColor));
}

TEST_F(QuickActionDrawingTest, PairShowsTheLowerCodeOnlyAsAHoleOutsideFullColour) {
    const QuickActionWidgetView view{WidgetAction::currencyPair, "USD_EUR"};
    // Walks along one line through the lower half, from 0.3 to 0.7 of the width in steps of 0.01.
    // Any sample that differs from the first means that letters interrupt the fill there.
    auto lowerRowVaries = [&](const graphics::Image& image) {
        const auto first = pixel(image, 0.3, 0.72);
        for (double x = 0.3; x <= 0.7; x += 0.01)
            if (!near(pixel(image, x, 0.72), first)) return true;
        return false;
    };
    // In full colour the line is one even colour, so the lower code cannot be told from its fill.
    EXPECT_FALSE(lowerRowVaries(draw(view, WidgetRenderingMode::fullColor)));
    EXPECT_TRUE(lowerRowVaries(draw(view, WidgetRenderingMode::accented)));
    // Which code sits on top follows the converter's layout; the link does not.
    settings().setIsInputAtBottom(false);
    // The image has to be finished before the setting is flipped, since the layout setting affects
    // what gets drawn.
    const auto inputOnTop = draw(view, WidgetRenderingMode::accented);
    settings().setIsInputAtBottom(true);
    // The two codes differ, so swapping their places must change the picture.
    EXPECT_NE(draw(view, WidgetRenderingMode::accented).pngData(), inputOnTop.pngData());
    EXPECT_EQ(linkOf(view, WidgetRenderingMode::accented), "quondel://currency_pairs/USD_EUR");
}

} // namespace
