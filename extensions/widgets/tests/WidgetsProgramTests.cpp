// The built varnel-widgets program, run as the widget host runs it: one request per run, its
// reply decoded with the widget protocol, the PNG files it names read back.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "app/widget-shared/SelectQuickActionIntent.hpp"
#include "app/widget-shared/WidgetIntentClasses.hpp"
#include "extensions/widgets/tests/support/ProgramRun.hpp"
#include "packages/rates/KTChartExchangeData.hpp"
#include "packages/rates/KTFConstants.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/intents/IntentArchive.hpp"
#include "platform/testing/LoopbackServer.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace {

namespace fs = std::filesystem;
using widgets::WidgetProtocol;

constexpr const char* kGraph = "com.halvenworks.quondel.quondel-widget";
constexpr const char* kAction = "com.halvenworks.quondel.qa-widget";

// The program lives in real time, whatever clock the test process has.
foundation::Date realNow() {
    using namespace std::chrono;
    // The count stays a double, so fractions of a second survive; the timeline test compares dates
    // to within 0.01 s and whole seconds would not be fine enough.
    return foundation::Date::fromUnix(duration<double>(system_clock::now().time_since_epoch()).count());
}

// gtest builds a new fixture for each test, so a home, an output directory and a server are shared
// by the runs inside one test but not between tests. A test therefore prepares the cache or the
// server's replies first, then calls run(), and can compare the pictures of two runs because both
// land in the same directory.
class WidgetsProgramTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::TempDir output;
    // Every rate service of the program points here; nothing it asks for is served.
    varnel_testing::LoopbackServer server;

    // LC_ALL is removed rather than set because it would take precedence over LANG, and the
    // developer's own locale would then leak into the program. The home is passed on so that a
    // cache written by the test process is the one the program reads, and the reverse.
    widgets_testing::ProgramResult run(const std::vector<std::string>& arguments) {
        const std::string host = server.baseURL();
        return widgets_testing::runProgram(VARNEL_WIDGETS_PROGRAM, arguments,
                                           {{"VARNEL_HOME", home.path().string()},
                                            {"VARNEL_RATES_HOST", host},
                                            {"VARNEL_OPENEXCHANGE_HOST", host},
                                            {"VARNEL_APILAYER_HOST", host},
                                            {"VARNEL_FASTFOREX_HOST", host},
                                            {"VARNEL_FASTFOREX_KEY", "0123456789-abcdefabcd-kwpmxz"},
                                            {"LANG", "en_US.UTF-8"},
                                            {"LC_ALL", std::nullopt},
                                            {"TZ", "UTC"}});
    }
    // Gives the arguments that the drawing commands have in common. Kind and family are passed
    // through unchecked, which lets the bad-request test build refused combinations with it;
    // callers append further options at the end.
    std::vector<std::string> drawing(const char* command, const char* kind, const char* family) {
        return {command, "--kind", kind, "--family", family, "--output-dir", output.path().string()};
    }
    // The ASSERT leaves only this helper, so a picture that cannot be read is recorded as a
    // failure while the calling test carries on.
    static void expectPNG(const widgets::WidgetEntryImage& entry) {
        EXPECT_TRUE(fs::path(entry.image).is_absolute()) << entry.image;
        auto image = graphics::Image::fromFile(entry.image);
        ASSERT_TRUE(image) << entry.image;
        EXPECT_GT(image->width(), 40);
    }
    // Writes a latest-rates file and a USD to EUR chart file with the same download time. The file
    // names come from the constants and the naming function of the rates package, so a change of
    // naming there moves these files too. A failing ASSERT ends just this helper, not the test
    // that called it.
    void cacheRates(foundation::Date downloadedOn) {
        ASSERT_TRUE(foundation::paths::ensureDirectory(KTForex::cacheDirectory()));
        KTLatestExchangeData latest;
        latest.base = "USD";
        latest.rates = {{"USD", 1}, {"EUR", 0.95}, {"GBP", 0.8}};
        latest.downloadedOn = downloadedOn;
        ASSERT_TRUE(foundation::files::writeAtomically(
                        KTForex::cacheDirectory() / (std::string(KTFConstants::latestPlistName) + ".plist"),
                        latest.encode())
                        .isSuccess());
        KTChartExchangeData chart;
        chart.base = "USD";
        chart.rates["EUR"] = {{"2025-12-30", 0.91}, {"2025-12-31", 0.92}};
        chart.downloadedOn = downloadedOn;
        ASSERT_TRUE(
            foundation::files::writeAtomically(
                KTForex::cacheDirectory() / (KTForex::chartFileName("app", "USD", "EUR", 0, 3) + ".plist"),
                chart.encode())
                .isSuccess());
    }
};

TEST_F(WidgetsProgramTest, ListsBothWidgets) {
    auto r = run({"list"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto list = WidgetProtocol::decodeList(r.output);
    ASSERT_TRUE(list.isSuccess()) << r.output;
    ASSERT_EQ(list.value().size(), 2u);
    // The checks go by position, so the order of the list, graph widget first, is part of what is
    // tested, as is the order of its families.
    EXPECT_EQ(list.value()[0].kind, kGraph);
    EXPECT_EQ(list.value()[0].families, (std::vector<std::string>{"systemSmall", "systemMedium",
                                                                  "systemLarge", "accessoryRectangular"}));
    EXPECT_EQ(list.value()[1].kind, kAction);
    EXPECT_EQ(list.value()[1].intentClass, "SelectQuickActionIntent");
}

TEST_F(WidgetsProgramTest, DrawsPlaceholdersAndATimelineFromTheCachedRates) {
    // This run comes before cacheRates, so the placeholder has to be drawn with no cached rates in
    // the home.
    auto r = run(drawing("placeholder", kGraph, "systemMedium"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto placeholder = WidgetProtocol::decodeTimeline(r.output);
    ASSERT_TRUE(placeholder.isSuccess()) << r.output;
    ASSERT_EQ(placeholder.value().entries.size(), 1u);
    // A placeholder reply carries no reload policy at all, which differs from the explicit "never"
    // that the quick action timeline returns.
    EXPECT_FALSE(placeholder.value().policy);
    expectPNG(placeholder.value().entries[0]);

    // One minute in the past keeps the download time apart from the time of the run. With a
    // tolerance of 0.01 s, an entry dated at the moment of drawing would miss by about 60 s and
    // fail.
    const foundation::Date downloaded = realNow().addingTimeInterval(-60);
    cacheRates(downloaded);
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    intent->setFromCurrency(std::make_shared<INCurrency>("USD", "USD"));
    intent->setToCurrency(std::make_shared<INCurrency>("EUR", "EUR"));
    auto args = drawing("timeline", kGraph, "systemLarge");
    // The intent travels as archive text in a single argument. No shell is involved, so its quotes
    // and braces need no escaping.
    args.insert(args.end(), {"--configuration", intents::IntentArchive::encode(*intent), "--appearance",
                             "dark", "--device", "largePad"});
    r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto timeline = WidgetProtocol::decodeTimeline(r.output);
    ASSERT_TRUE(timeline.isSuccess()) << r.output;
    ASSERT_EQ(timeline.value().entries.size(), 1u);
    expectPNG(timeline.value().entries[0]);
    // Both runs write to the same output directory, so the second must choose another file name;
    // reusing the first would overwrite a picture that an earlier reply still names.
    EXPECT_NE(timeline.value().entries[0].image, placeholder.value().entries[0].image);
    EXPECT_NEAR(timeline.value().entries[0].date, downloaded.timeIntervalSince1970(), 0.01);
    // An ASSERT, because the next two lines dereference the optional policy.
    ASSERT_TRUE(timeline.value().policy);
    EXPECT_EQ(timeline.value().policy->kind, widgets::WidgetReloadPolicy::Kind::after);
    // The reload counts from the download, not from the run: rates fetched at 12:00 and drawn at
    // 12:01 are due again at 14:00, which is 7200 s after the fetch.
    EXPECT_NEAR(timeline.value().policy->date, downloaded.timeIntervalSince1970() + 7200, 0.01);
}

// A widget added without its currencies says so legibly in the light appearance: the lock-screen
// rectangle's "NA" light on its navy, the home-screen tile's "Configure Widget" clear of its edges.
TEST_F(WidgetsProgramTest, NotConfiguredWidgetsReadOnTheirBackgrounds) {
    // Runs a timeline request without a configuration and loads its first picture. A bad exit
    // code, an undecodable reply and an empty timeline all become nullopt, because an ASSERT
    // cannot be used in a lambda that returns a value; the callers assert on the result instead.
    auto picture = [&](const char* family) -> std::optional<graphics::Image> {
        auto args = drawing("timeline", kGraph, family);
        args.insert(args.end(), {"--appearance", "light"});
        auto r = run(args);
        auto timeline = WidgetProtocol::decodeTimeline(r.output);
        if (r.exitCode != 0 || !timeline.isSuccess() || timeline.value().entries.empty()) return std::nullopt;
        return graphics::Image::fromFile(timeline.value().entries[0].image);
    };
    // The brightness (0...255) of a pixel (the pictures are drawn at two pixels a point).
    auto brightness = [](const graphics::Image& image, int x, int y) {
        // Cairo may still hold drawing back, so the surface is flushed before its memory is read
        // directly.
        cairo_surface_t* s = image.surface();
        cairo_surface_flush(s);
        // The row is found in bytes through the stride, since cairo may pad rows beyond width
        // times four; only then does x count whole 32-bit pixels.
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
        // Takes the strongest of red, green and blue and ignores the alpha byte on top. A pixel
        // 0xFF102040 gives 0x40, that is 64, while pure blue gives 255, so a saturated colour
        // counts as bright.
        return std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
    };
    const int margin = 2 * 12; // the backdrop around the widget, in pixels

    auto rectangle = picture("accessoryRectangular");
    ASSERT_TRUE(rectangle);
    const int width = cairo_image_surface_get_width(rectangle->surface()),
              height = cairo_image_surface_get_height(rectangle->surface());
    // Only the area inside the backdrop is searched, so a light backdrop cannot pass for light
    // text.
    unsigned brightest = 0;
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x)
            brightest = std::max(brightest, brightness(*rectangle, x, y));
    EXPECT_GT(brightest, 220u) << "the text is drawn light";

    auto tile = picture("systemSmall");
    ASSERT_TRUE(tile);
    const int side = cairo_image_surface_get_width(tile->surface());
    // The two start crossed over, so a tile without a single dark pixel leaves left at side and
    // right at 0, and the ASSERT_LT below fails instead of the margins being judged on nothing.
    int left = side, right = 0;
    for (int y = margin; y < side - margin; ++y)
        for (int x = margin; x < side - margin; ++x)
            if (brightness(*tile, x, y) < 100) {
                // Keeps the outermost dark columns over all rows, which gives the horizontal
                // extent of the message whatever number of lines it takes.
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "the message is drawn";
    // Both sides need 24 pixels, or 12 points, between the message and the edge of the widget. For
    // a picture 340 pixels wide with its 24-pixel backdrop, left must be at least 48 and right at
    // most 292.
    EXPECT_GE(left - margin, 2 * 12);
    EXPECT_GE(side - margin - right, 2 * 12);
}

TEST_F(WidgetsProgramTest, QuickActionTimelineCarriesThePairLink) {
    auto intent = std::make_shared<SelectQuickActionIntent>();
    // The identifier is lower case while the link expected below has USD_EUR in capitals, so a
    // program that merely pasted the identifier into the link would fail.
    auto action = std::make_shared<INAction>("usd_eur", "USD to EUR");
    action->setType("currencyPair");
    intent->setAction(action);
    auto args = drawing("timeline", kAction, "accessoryCircular");
    args.insert(args.end(),
                {"--configuration", intents::IntentArchive::encode(*intent), "--rendering-mode", "vibrant"});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto timeline = WidgetProtocol::decodeTimeline(r.output);
    ASSERT_TRUE(timeline.isSuccess()) << r.output;
    ASSERT_EQ(timeline.value().entries.size(), 1u);
    EXPECT_EQ(timeline.value().entries[0].url, "quondel://currency_pairs/USD_EUR");
    // Comparing the optional with a plain policy is false when the optional is empty, so this also
    // fails if the reply has no policy. The date has to be 0 for a policy of this kind.
    EXPECT_EQ(timeline.value().policy,
              (widgets::WidgetReloadPolicy{widgets::WidgetReloadPolicy::Kind::never, 0}));
    expectPNG(timeline.value().entries[0]);

    // No configuration: a fresh intent, the not-configured content with the tutorial link.
    r = run(drawing("snapshot", kAction, "accessoryCircular"));
    auto snapshot = WidgetProtocol::decodeTimeline(r.output);
    ASSERT_TRUE(snapshot.isSuccess()) << r.output;
    // at(0) throws on an empty timeline, which gtest reports as a failure of this test rather than
    // reading past the end.
    EXPECT_EQ(snapshot.value().entries.at(0).url, "quondel://quick_launch_widget_tutorial/");
}

// A rate service's answer with keys that are no currency codes and a rate no currency has: the
// widget draws from the rates that are real, and the cache holds only those.
TEST_F(WidgetsProgramTest, AServicesKeysThatAreNoCodesAndAbsurdRatesNeverReachTheCache) {
    server.setReply("/fetch-all", {200, "application/json",
                                   R"({"base":"USD","results":{"../../x":2,"/etc/passwd":3,"a\u0000b":4,)"
                                   R"("EUR":0.95,"GBP":0.8,"JPY":1e308}})"});
    server.setReply("/crypto/fetch-prices", {200, "application/json", R"({"prices":{"BTC/USD":50000}})"});
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    intent->setFromCurrency(std::make_shared<INCurrency>("USD", "USD"));
    intent->setToCurrency(std::make_shared<INCurrency>("EUR", "EUR"));
    auto args = drawing("timeline", kGraph, "systemSmall");
    args.insert(args.end(), {"--configuration", intents::IntentArchive::encode(*intent)});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(WidgetProtocol::decodeTimeline(r.output).isSuccess()) << r.output;
    // No cache was prepared in this test, so the file can only come from the program's own
    // download.
    auto cached = foundation::files::read(KTForex::cacheDirectory() /
                                          (std::string(KTFConstants::latestPlistName) + ".plist"));
    ASSERT_TRUE(cached) << r.output;
    auto latest = KTLatestExchangeData::decode(cached.value());
    ASSERT_TRUE(latest.isSuccess()) << cached.value();
    // The map must match exactly, so a refused rate has to be absent, not clamped: JPY disappears
    // altogether. The price of 50000 USD per BTC is turned round into 1/50000, or 0.00002 BTC per
    // USD, and has to come through encoding and decoding unchanged to the last bit.
    EXPECT_EQ(latest.value().rates,
              (std::map<std::string, double>{{"BTC", 1.0 / 50000}, {"EUR", 0.95}, {"GBP", 0.8}}));
}

TEST_F(WidgetsProgramTest, RecommendsQuickActionsOnly) {
    auto r = run({"recommendations", "--kind", kAction});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto list = WidgetProtocol::decodeRecommendations(r.output);
    ASSERT_TRUE(list.isSuccess()) << r.output;
    // The size is asserted first because entries 0 and 5 are indexed below.
    ASSERT_EQ(list.value().size(), 6u);
    EXPECT_EQ(list.value()[0].description, "Open Varnel");
    // The archive names its own class and decoding returns a general intent pointer, so the cast
    // is what proves that the recommendation holds a quick action.
    auto decoded = WidgetIntentClasses::decode(list.value()[5].configuration);
    ASSERT_TRUE(decoded.isSuccess());
    auto pairIntent = std::dynamic_pointer_cast<SelectQuickActionIntent>(decoded.value());
    ASSERT_TRUE(pairIntent && pairIntent->action());
    EXPECT_EQ(pairIntent->action()->type(), "currencyPair");

    // A known kind without recommendations is a success with an empty list, unlike the unknown
    // kind in the next test, which must fail.
    r = run({"recommendations", "--kind", kGraph});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(WidgetProtocol::decodeRecommendations(r.output).value().empty());
}

// The cases cover an unknown command, an unknown kind, a family that only the other widget offers,
// an unknown family, a missing output directory, a well-formed configuration of the wrong class
// and one that is not JSON.
TEST_F(WidgetsProgramTest, BadRequestsAnswerAnErrorAndFail) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"frobnicate"},
             {"recommendations", "--kind", "com.example.other"},
             drawing("timeline", kAction, "systemLarge"),
             drawing("timeline", kGraph, "systemHuge"),
             {"timeline", "--kind", kGraph, "--family", "systemSmall"},
             [&] {
                 auto a = drawing("snapshot", kGraph, "systemSmall");
                 a.insert(a.end(),
                          {"--configuration", R"({"format":"varnel-intent-archive","version":1,)"
                                              R"("class":"SelectQuickActionIntent","parameters":{}})"});
                 return a;
             }(),
             [&] {
                 auto a = drawing("snapshot", kGraph, "systemSmall");
                 a.insert(a.end(), {"--configuration", "not json"});
                 return a;
             }()}) {
        auto r = run(args);
        EXPECT_NE(r.exitCode, 0) << args[0];
        // Only standard output is collected, so the error has to be written there, where the host
        // reads its replies.
        EXPECT_NE(r.output.find("\"error\""), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_empty(output.path())) << "nothing drawn for a refused request";
}

} // namespace
