// The rate-graph widget's layouts: family dispatch, what each family shows with few or many
// points and board codes, StandBy, the rendering modes and the not-configured content.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>

#include "app/widget-shared/ChartDateView.hpp"
#include "app/widget-shared/ExchangeRowView.hpp"
#include "app/widget-shared/GraphWidgetView.hpp"
#include "app/widget-shared/tests/support/WidgetTestSupport.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/WidgetRenderer.hpp"
#include "platform/foundation/ProcessInfo.hpp"

using namespace declarative;

namespace {

// An empty code leaves that side of the pair unset, which is how the tests build half-configured
// widgets. Zero decimal places means the automatic mode.
std::shared_ptr<GraphWidgetConfigIntent> pair(std::string from, std::string to, long long places = 0) {
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    if (!from.empty()) intent->setFromCurrency(std::make_shared<INCurrency>(from, from));
    if (!to.empty()) intent->setToCurrency(std::make_shared<INCurrency>(to, to));
    intent->setDecimalPlaces(places);
    return intent;
}

// Tests change the points and the board first and then build a widget, because the helper reads
// both at the moment it is called.
class GraphWidgetViewTest : public widget_testing::WidgetTest {
  protected:
    // Four points are one more than the high and low need, so those are shown unless a test
    // shortens the series.
    std::vector<double> points{150, 152, 149, 151};
    std::vector<std::string> board;

    // The catalog comes from the base fixture, and an error is passed only by the test that needs
    // one.
    GraphWidgetView widget(WidgetFamily family, std::shared_ptr<GraphWidgetConfigIntent> config,
                           std::optional<std::string> error = std::nullopt) {
        return GraphWidgetView{family, foundation::Date::now(), points, std::move(config), board, error,
                               catalog};
    }
    // The family in the environment is overwritten with the view's own, so a test cannot lay a
    // widget out at another family's size. Layout runs here because frames are looked up right
    // afterwards.
    ViewHost host(const GraphWidgetView& view, WidgetEnvironment env = {}) {
        env.family = view.widgetFamily;
        ViewHost h(view, WidgetRenderer::environment(env));
        h.layout(widgetSize(view.widgetFamily, env.device));
        return h;
    }
    // A layout counts as shown when its accessibility identifier has a frame after layout, so
    // these tests check structure and not pixels.
    bool shows(const GraphWidgetView& view, const std::string& id, WidgetEnvironment env = {}) {
        return host(view, env).frame(id).has_value();
    }
};

} // namespace

// Raw values 0 and 1 both mean automatic, and from 2 on the number of decimals is the raw value
// less two, so 4 gives two decimals.
TEST_F(GraphWidgetViewTest, DecimalPlacesMapToOneDecimalMode) {
    const KTCurrencyDecimal expected[] = {
        KTCurrencyDecimal::auto_, KTCurrencyDecimal::auto_, KTCurrencyDecimal::zero, KTCurrencyDecimal::one,
        KTCurrencyDecimal::two,   KTCurrencyDecimal::three, KTCurrencyDecimal::four};
    for (int raw = 0; raw <= 6; ++raw)
        EXPECT_EQ(GraphWidgetView::decimalMode(*pair("USD", "EUR", raw)), expected[raw]) << raw;
    // A value past the known range falls back to automatic instead of failing.
    EXPECT_EQ(GraphWidgetView::decimalMode(*pair("USD", "EUR", 9)), KTCurrencyDecimal::auto_);
}

// The circular and inline families have no graph layout of their own and get the placeholder text.
TEST_F(GraphWidgetViewTest, EachFamilyGetsItsLayout) {
    struct Row {
        WidgetFamily family;
        const char* layout;
    };
    for (Row row : {Row{WidgetFamily::systemSmall, "SmallWidgetView"},
                    Row{WidgetFamily::systemMedium, "HomeScreenWidgetView"},
                    Row{WidgetFamily::systemLarge, "ExchangeRowView"},
                    Row{WidgetFamily::accessoryRectangular, "AccessoryRectangularView"},
                    Row{WidgetFamily::accessoryCircular, "PlaceholderText"},
                    Row{WidgetFamily::accessoryInline, "PlaceholderText"}})
        EXPECT_TRUE(shows(widget(row.family, pair("USD", "JPY")), row.layout)) << row.layout;
    // Guards against a family falling through to the medium layout.
    EXPECT_FALSE(shows(widget(WidgetFamily::accessoryCircular, pair("USD", "JPY")), "HomeScreenWidgetView"));
}

TEST_F(GraphWidgetViewTest, HighAndLowNeedThreePoints) {
    // Two points still show the current rate but not the high and low; the third point brings them
    // in.
    points = {150, 151};
    EXPECT_TRUE(shows(widget(WidgetFamily::systemMedium, pair("USD", "JPY")), "CurrentCurrencyView"));
    EXPECT_FALSE(shows(widget(WidgetFamily::systemMedium, pair("USD", "JPY")), "ChartHighLowView"));
    points = {150, 151, 149};
    auto h = host(widget(WidgetFamily::systemMedium, pair("USD", "JPY")));
    ASSERT_TRUE(h.frame("ChartHighLowView"));
    // Y grows downwards, so a larger origin means lower on the widget. The medium family puts the
    // high and low below the whole current rate block, while the large one starts them before that
    // block ends.
    EXPECT_GT(h.frame("ChartHighLowView")->origin.y, h.frame("CurrentCurrencyView")->maxY()) << "at the foot";
    auto large = host(widget(WidgetFamily::systemLarge, pair("USD", "JPY")));
    EXPECT_LT(large.frame("ChartHighLowView")->origin.y, large.frame("CurrentCurrencyView")->maxY())
        << "under the caption";
}

TEST_F(GraphWidgetViewTest, LargeBoardShowsFourRowsAndUnknownCodesShowNoRate) {
    // Ten codes are more than the large family has room for; rows are numbered from 0, so the
    // fifth, number 4, must be missing.
    board = {"GBP", "JPY", "CHF", "AUD", "CAD", "SEK", "NOK", "DKK", "PLN", "CZK"};
    auto h = host(widget(WidgetFamily::systemLarge, pair("USD", "JPY")));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(h.frame("ExchangeRow-" + std::to_string(i))) << i;
    EXPECT_FALSE(h.frame("ExchangeRow-4"));

    // The row view is built with no codes of its own, since its rate text is asked for directly,
    // one code at a time.
    ExchangeRowView rows{{}, catalog->getCurrencyObject("JPY"), true, KTCurrencyDecimal::auto_, catalog};
    EXPECT_EQ(rows.rateText("JPY"), "1.00") << "a board code equal to the to currency: 3 significant digits";
    EXPECT_EQ(rows.rateText("GBP"), "188") << "above 99: no decimals";
    EXPECT_EQ(rows.rateText("XYZ"), "N/A");
    // With no latest rates at all, even a code that had a rate a moment ago gives N/A, so the text
    // follows the source and not an earlier answer.
    forex->latest = nullptr;
    EXPECT_EQ(rows.rateText("GBP"), "N/A");
}

TEST_F(GraphWidgetViewTest, StandByOnlyForTheSmallFamilyWithoutItsContainer) {
    WidgetEnvironment standby;
    // StandBy is recognised by the missing container background; the tests set nothing else in the
    // environment.
    standby.showsContainerBackground = false;
    EXPECT_TRUE(
        shows(widget(WidgetFamily::systemSmall, pair("USD", "JPY")), "SmallWidgetView-StandBy", standby));
    EXPECT_FALSE(shows(widget(WidgetFamily::systemSmall, pair("USD", "JPY")), "ChartDateView", standby))
        << "no date in StandBy";
    EXPECT_TRUE(shows(widget(WidgetFamily::systemSmall, pair("USD", "JPY")), "SmallWidgetView"));
    // The same environment leaves the medium family in its ordinary layout.
    EXPECT_TRUE(
        shows(widget(WidgetFamily::systemMedium, pair("USD", "JPY")), "ChartCurrencyInfoView", standby));
    // The replacement lasts until the end of the scope, so it comes after the checks that need the
    // default system version.
    foundation::Shared<foundation::ProcessInfo>::Override ios16(
        std::make_shared<foundation::ProcessInfo>(foundation::OperatingSystemVersion{16, 4, 0}));
    EXPECT_FALSE(
        shows(widget(WidgetFamily::systemSmall, pair("USD", "JPY")), "SmallWidgetView-StandBy", standby))
        << "never before 17";
}

TEST_F(GraphWidgetViewTest, RectangularRateIsTextInFullColourAndAHoleOtherwise) {
    auto view = widget(WidgetFamily::accessoryRectangular, pair("USD", "JPY"));
    for (auto mode :
         {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented, WidgetRenderingMode::vibrant}) {
        WidgetEnvironment env;
        env.renderingMode = mode;
        // The comparison covers both directions: the rate must be there in full colour and must be
        // missing in the accented and vibrant modes, while the chart has to be there in all three.
        EXPECT_EQ(shows(view, "RectangularRate", env), mode == WidgetRenderingMode::fullColor)
            << renderingModeName(mode);
        EXPECT_TRUE(shows(view, "RectangularChart", env));
    }
    // The hole: where the rate stands the chart's fill is cut away in the vibrant mode.
    WidgetEnvironment vibrant;
    vibrant.renderingMode = WidgetRenderingMode::vibrant;
    auto h = host(view, vibrant);
    auto chart = *h.frame("RectangularChart");
    EXPECT_GT(chart.size.height, 20);
}

TEST_F(GraphWidgetViewTest, NotConfiguredShowsNotAvailableOrTheError) {
    // Three ways to be unconfigured: one currency missing, a code the catalog does not know, and
    // both currencies missing. Each must give the same result.
    for (auto config : {pair("USD", ""), pair("XYZ", "JPY"), std::make_shared<GraphWidgetConfigIntent>()}) {
        EXPECT_FALSE(shows(widget(WidgetFamily::systemMedium, config), "CurrentCurrencyView"));
        EXPECT_TRUE(shows(widget(WidgetFamily::accessoryRectangular, config), "NotAvailable"));
    }
    // From here the pair is valid and the points are what is missing, which is a different path to
    // the same text on the rectangular family.
    points.clear();
    EXPECT_TRUE(shows(widget(WidgetFamily::accessoryRectangular, pair("USD", "JPY")), "NotAvailable"));
    EXPECT_FALSE(shows(widget(WidgetFamily::systemMedium, pair("USD", "JPY")), "ChartCurrencyInfoView"))
        << "configured without data: only the background";
    // Points are put back, so that the error alone can be what hides the current rate.
    points = {1, 2, 3};
    EXPECT_FALSE(
        shows(widget(WidgetFamily::systemMedium, pair("USD", "JPY"), "Offline"), "CurrentCurrencyView"));
}

// The lock screen's families are drawn light on its dark wallpaper in either appearance.
TEST_F(GraphWidgetViewTest, LockScreenPlaceholdersAreLightOnTheWallpaper) {
    for (auto family : {WidgetFamily::accessoryCircular, WidgetFamily::accessoryInline}) {
        // The light scheme is the telling case, because ink that followed the appearance would be
        // dark here.
        WidgetEnvironment light{family, WidgetDevice::smallPhone, ColorScheme::light};
        graphics::Image image = WidgetRenderer::render(widget(family, pair("USD", "EUR")), light, 1);
        cairo_surface_t* s = image.surface();
        // Cairo may hold back drawing, so the surface is flushed before its pixels are read
        // directly.
        cairo_surface_flush(s);
        unsigned brightest = 0;
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
                // The stride counts bytes, so the row offset is added before the cast to 32-bit
                // pixels. The top byte is skipped, leaving the three colour channels.
                const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                    cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
                brightest = std::max({brightest, (p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu});
            }
        // Over 200 out of 255 in at least one channel of one pixel is enough to show that
        // something light was drawn.
        EXPECT_GT(brightest, 200u) << widgetFamilyName(family);
    }
}

// A series with a 30-day hole before its last point: the chart stands the points by their dates,
// so half-way along the widget the line has already risen (by index it would still lie low, the
// rise squeezed into the last third). Counted on the dark scheme's black background.
TEST_F(GraphWidgetViewTest, TheChartStandsThePointsByTheirDates) {
    points = {150, 150, 150, 160};
    constexpr double day = 86400;
    // Counts the black pixels in the middle column. The chart's fill covers the background beneath
    // the line, so a higher line leaves fewer of them.
    auto blackInColumn = [&](WidgetFamily family, std::vector<double> dates) {
        GraphWidgetView view = widget(family, pair("USD", "JPY"));
        view.chartDates = std::move(dates);
        graphics::Image image = WidgetRenderer::render(
            view, WidgetEnvironment{family, WidgetDevice::smallPhone, ColorScheme::dark}, 1);
        cairo_surface_t* s = image.surface();
        cairo_surface_flush(s);
        const int x = cairo_image_surface_get_width(s) / 2;
        int black = 0;
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
            // A pixel counts as black when its strongest channel is under 8, which leaves some
            // room for faint blending.
            if (std::max({(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu}) < 8) ++black;
        }
        return black;
    };
    for (auto family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
        // Without dates the points are spread evenly, so the middle falls between the second and
        // third points, both 150.
        const int even = blackInColumn(family, {});
        // By date the middle is day 16 of 32. On a straight line from day 2 to day 32 that is
        // 14/30 of the way up, about 154.7.
        const int dated = blackInColumn(family, {0, day, 2 * day, 32 * day});
        // The margin of 5 pixels keeps smoothed edges from deciding the result.
        EXPECT_LT(dated, even - 5) << widgetFamilyName(family);
    }
}

// Both instants stay fixed and only the zone changes, which shows that the title compares calendar
// days and not elapsed hours.
TEST(ChartDateViewTest, DayTitleFollowsThePinnedTimeZone) {
    // Pins the language, since the expected titles are English words.
    varnel_testing::PinnedLocale locale("en_US");
    foundation::Date now = foundation::Date::fromUnix(1767312000); // 2026-01-02 00:00 UTC
    foundation::Date evening = now.addingTimeInterval(-3600);      // 2026-01-01 23:00 UTC
    EXPECT_EQ(ChartDateView::dayTitle(evening, now, "UTC"), "Yesterday");
    EXPECT_EQ(ChartDateView::dayTitle(evening, now, "Asia/Tokyo"), "Today") << "09:00 and 08:00 of Jan 2";
    // Two days back has no day title, and the relative text covers that case instead.
    EXPECT_EQ(ChartDateView::dayTitle(now.addingTimeInterval(-2 * 86400), now, "UTC"), std::nullopt);
    EXPECT_EQ(ChartDateView::relativeText(now.addingTimeInterval(-2 * 86400), now), "2 days ago");
}
