// Renders the rate-graph widget in every family, colour scheme and rendering mode on the small
// phone and the large pad, StandBy and a placeholder, and the reusable view components (blur
// materials over a picture, the scroll view with its indicator, the menu button), to PNG files:
//   varnel_widget_gallery OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/widget-shared/GraphWidgetView.hpp"
#include "app/widget-shared/INCurrency.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/widget-components/BlurryVibrantView.hpp"
#include "packages/widget-components/KTMenuButton.hpp"
#include "packages/widget-components/KTScrollView.hpp"
#include "packages/widget-components/KTiOSBlurView.hpp"
#include "platform/declarative/ImageView.hpp"
#include "platform/declarative/LinearGradient.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/WidgetRenderer.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/graphics/GraphicsContext.hpp"

using namespace declarative;
namespace fs = std::filesystem;

namespace {

// A random walk from a fixed seed, so each run draws the same 180 points and the pictures can be
// compared between runs.
std::vector<double> halfYearOfRates() {
    std::vector<double> v;
    double rate = 158.2;
    unsigned seed = 11;
    for (int day = 0; day < 180; ++day) {
        // Unsigned arithmetic wraps by definition, which this generator depends on. From seed 11
        // the first value is 3548745448, its upper half is 54149, and the step becomes 0.149 - 0.5
        // = -0.351.
        seed = seed * 1103515245u + 12345u;
        double step = ((seed >> 16) % 1000) / 1000.0 - 0.5;
        // The random part moves the rate by at most 0.45 a day and the sine by at most 0.25. The
        // slow wave, about 107 days long, gives the chart a visible trend. On day 0 the sine is 0,
        // so the first point is 158.2 - 0.3159 = 157.8841.
        rate += step * 0.9 + 0.25 * std::sin(day / 17.0);
        v.push_back(rate);
    }
    return v;
}

// Makes an intent with both currencies set; the not-configured pictures use a bare intent instead.
// The code serves as both arguments of each currency.
std::shared_ptr<GraphWidgetConfigIntent> configuration(const std::string& from, const std::string& to) {
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    intent->setFromCurrency(std::make_shared<INCurrency>(from, from));
    intent->setToCurrency(std::make_shared<INCurrency>(to, to));
    return intent;
}

// A busy picture (flags and stripes over a gradient) with a blur material, vibrant content over
// a blur, a scroll view dragged part way (its indicator showing) and a menu button.
graphics::Image components(const KTCurrencyManager& catalog, Size size, ColorScheme scheme) {
    // The one flag from which the text, material, scroll colours and final background are chosen,
    // so they stay in step with the colour scheme set in the environment.
    const bool dark = scheme == ColorScheme::dark;
    std::vector<AnyView> flags;
    for (const char* code : {"EUR", "JPY", "GBP", "BRL", "INR", "CHF", "ZAR", "SEK"})
        flags.push_back(ImageView::resizable(catalog.getCurrencyObject(code).FlagViewImage(false))
                            .aspectRatio(std::nullopt, ContentMode::fit)
                            .frame(std::nullopt, 40));
    // Alternating bars, 64 of 4 points each, give a strip 256 points wide, which fits the
    // 320-point phone page.
    std::vector<AnyView> bars;
    for (int i = 0; i < 64; ++i)
        bars.push_back(
            ColorView(i % 2 ? graphics::Color::white(1) : graphics::Color::black(1)).frame(4, std::nullopt));
    // Shared by the blur and the vibrancy sections, so both materials are judged over the same
    // content.
    AnyView picture =
        ZStack({GradientView(LinearGradient{
                    Gradient({graphics::Color::rgb(0.95, 0.45, 0.2), graphics::Color::rgb(0.2, 0.35, 0.9)}),
                    UnitPoint::topLeading(), UnitPoint::bottomTrailing()}),
                VStack(HorizontalAlignment::center, 12,
                       {HStack(VerticalAlignment::center, 8, flags),
                        HStack(VerticalAlignment::center, 0, bars).frame(std::nullopt, 60),
                        HStack(VerticalAlignment::center, 8, flags)})});
    auto text = [&](const std::string& t) {
        return AnyView(Text::verbatim(t)
                           .font(Font::headline())
                           .foregroundColor(dark ? graphics::Color::white(1) : graphics::Color::black(0.85)));
    };
    auto material = KTiOSBlurView(dark ? ui::VisualEffectView::BlurStyle::dark
                                       : ui::VisualEffectView::BlurStyle::systemThinMaterial);
    // The spacer leaves the leading half of the picture bare and the material covers the trailing
    // half, so blurred and sharp parts meet in the middle.
    AnyView blurred =
        ZStack({picture, HStack(VerticalAlignment::center, 0,
                                {Spacer(0), AnyView(material).frame(size.width / 2, std::nullopt)})});
    // The vibrant box is 70 percent of the page width, 224 points on the 320-point page, so the
    // picture stays visible around it.
    AnyView vibrant = ZStack({picture, AnyView(BlurryVibrantView(BlurryVibrantView_::BlurStyle::regular,
                                                                 BlurryVibrantView_::VibrancyStyle::label,
                                                                 text("Vibrant over a blur")))
                                           .frame(size.width * 0.7, 70)});
    // Thirty rows with 20 points of padding each exceed 600 points before any text is counted,
    // well over the 280 or 380 points the list gets, so there is something to scroll.
    std::vector<AnyView> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back(text("Row " + std::to_string(i)).padding(Edge::vertical, 10));
    // Nothing here reads the offset back or switches the force flag, so constant bindings are
    // enough.
    Binding<double> offset = Binding<double>::constant(0);
    Binding<bool> force = Binding<bool>::constant(false);
    AnyView scroll = KTScrollView(0, 10, offset, graphics::Color::white(dark ? 1 : 0.2, dark ? 0.2 : 0.15),
                                  graphics::Color::white(dark ? 1 : 0.2, 0.6), force,
                                  VStack(HorizontalAlignment::leading, 0, rows));
    // A single entry is enough for the button to have a menu; the picture shows the button closed,
    // since the touches below land elsewhere.
    ui::Menu menu;
    ui::Action copy;
    copy.title = "Copy";
    menu.children.emplace_back(copy);
    // The two picture sections take 440 points and the two gaps 32, so with the list at the page
    // height less 520 the whole column ends 48 points short of the page. Changing a section's
    // height means changing the 520 as well.
    AnyView page =
        VStack(HorizontalAlignment::center, 16,
               {blurred.frame(std::nullopt, 220).clipped(), vibrant.frame(std::nullopt, 220).clipped(),
                HStack(VerticalAlignment::center, 12,
                       {scroll.frame(std::nullopt, size.height - 520),
                        AnyView(KTMenuButton("ellipsis.circle", graphics::Color::rgb(0.2, 0.5, 1), menu))
                            .frame(44, 44)})
                    .padding(Edge::horizontal, 16)});
    Environment environment;
    environment.colorScheme = scheme;
    // The host has to be laid out before it is touched, because a touch is matched against the
    // frames that layout produces.
    ViewHost host(page, environment);
    host.layout(size);
    // Drag the list a little so the indicator shows.
    host.touchBegan({size.width / 2, size.height - 40});
    // Four moves of 20 points drag the list upwards by 80, for example from y 760 to 680 on the
    // 800-point page. No end of touch follows, so the picture is taken with the drag still under
    // way.
    for (int i = 1; i <= 4; ++i)
        host.touchMoved({size.width / 2, size.height - 40 - 20.0 * i});
    // The background is painted to match the scheme, since the page itself fills none behind the
    // sections.
    return host.render(size, 2, dark ? graphics::Color::black(1) : graphics::Color::white(1));
}

} // namespace

// Writes 96 files in a full run: 72 single widgets, 12 sheets, 8 special states and 4 component
// pages. Paths are printed for the last three groups only, 24 lines, as the sheets stand for their
// single pictures.
int main(int argc, char** argv) {
    // Checked before the folder is used, so a lone help option is not taken for a folder name.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("Usage: %s OUTPUT_FOLDER\n"
                    "Renders to PNG files in OUTPUT_FOLDER the rate-graph widget in every family, colour\n"
                    "scheme and rendering mode on the small phone and the large pad, StandBy, a placeholder\n"
                    "and the not-configured widgets, and the reusable view components.\n",
                    argv[0]);
        return 0;
    }
    // Any other count of arguments prints the usage to the error stream and ends with status 2,
    // before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    fs::path folder = argv[1];
    // Creates missing parent folders too and accepts a folder that already exists; a failure
    // throws and ends the run.
    fs::create_directories(folder);
    auto catalog = foundation::Shared<KTCurrencyManager>::get();
    auto rates = halfYearOfRates();
    // Every widget shares the rates, the board codes and the catalog, so differences between
    // pictures come from the family, the configuration and the environment. The family given here
    // should match the one in the environment it is rendered with.
    auto make = [&](WidgetFamily family, std::shared_ptr<GraphWidgetConfigIntent> config) {
        return AnyView(GraphWidgetView{family,
                                       foundation::Date::now(),
                                       rates,
                                       std::move(config),
                                       {"CHF", "AUD", "HKD", "GBP", "CAD"},
                                       std::nullopt,
                                       catalog});
    };
    // Renders, saves and reports one named picture; used for the special states, which do not go
    // on a sheet.
    auto write = [&](const std::string& name, const AnyView& view, const WidgetEnvironment& env) {
        fs::path file = folder / (name + ".png");
        WidgetRenderer::render(view, env).writePNG(file);
        std::printf("%s\n", file.c_str());
    };
    const WidgetFamily families[] = {WidgetFamily::systemSmall,       WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge,       WidgetFamily::accessoryRectangular,
                                     WidgetFamily::accessoryCircular, WidgetFamily::accessoryInline};
    for (auto device : {WidgetDevice::smallPhone, WidgetDevice::largePad})
        for (auto family : families) {
            // One sheet a family and device: light above dark, the three rendering modes across.
            std::vector<graphics::Image> shots;
            // The scheme is the outer loop and the mode the inner one, so shots 0 to 2 are light
            // and 3 to 5 dark. The sheet below places them by index and depends on this order.
            for (auto scheme : {ColorScheme::light, ColorScheme::dark})
                for (auto mode : {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
                                  WidgetRenderingMode::vibrant}) {
                    // Family, device, scheme and mode all go into the name; leave one out and
                    // pictures would overwrite each other.
                    std::string name = std::string(widgetFamilyName(family)) + "-" +
                                       (device == WidgetDevice::smallPhone ? "phone" : "pad") + "-" +
                                       (scheme == ColorScheme::dark ? "dark" : "light") + "-" +
                                       std::string(renderingModeName(mode));
                    WidgetEnvironment env{family, device, scheme, mode};
                    shots.push_back(WidgetRenderer::render(make(family, configuration("USD", "JPY")), env));
                    shots.back().writePNG(folder / (name + ".png"));
                }
            // One cell size serves all six shots, as they share the family and device that decide
            // the widget's size.
            Size cell = shots.front().size();
            auto sheet = graphics::ImageRenderer({cell.width * 3, cell.height * 2}, 1)
                             .image([&](graphics::GraphicsContext& ctx) {
                                 // Column is the index modulo 3 and row the index divided by 3 as
                                 // whole numbers. Shot 4, dark and accented, lands in column 1 of
                                 // row 1. The division has to happen before the conversion to
                                 // double, or rows would fall at fractions.
                                 for (std::size_t i = 0; i < shots.size(); ++i)
                                     graphics::drawImage(ctx.cairo(), shots[i],
                                                         Rect{cell.width * static_cast<double>(i % 3),
                                                              cell.height * static_cast<double>(i / 3),
                                                              cell.width, cell.height},
                                                         graphics::Color::black());
                             });
            fs::path file = folder / ("sheet-" + std::string(widgetFamilyName(family)) + "-" +
                                      (device == WidgetDevice::smallPhone ? "phone" : "pad") + ".png");
            sheet.writePNG(file);
            std::printf("%s\n", file.c_str());
        }
    for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        std::string suffix = scheme == ColorScheme::dark ? "-dark" : "-light";
        // The fifth value, false here and true for the placeholder below, takes away the container
        // background, which is what puts the small family into its StandBy layout.
        WidgetEnvironment standby{WidgetFamily::systemSmall, WidgetDevice::smallPhone, scheme,
                                  WidgetRenderingMode::fullColor, false};
        write("standby-small" + suffix, make(WidgetFamily::systemSmall, configuration("USD", "JPY")),
              standby);
        // An intent with neither currency set gives the not-configured content, even though rates
        // are supplied.
        write("notconfigured-medium" + suffix,
              make(WidgetFamily::systemMedium, std::make_shared<GraphWidgetConfigIntent>()),
              {WidgetFamily::systemMedium, WidgetDevice::smallPhone, scheme});
        write("notconfigured-rectangular" + suffix,
              make(WidgetFamily::accessoryRectangular, std::make_shared<GraphWidgetConfigIntent>()),
              {WidgetFamily::accessoryRectangular, WidgetDevice::smallPhone, scheme});
        // A configured widget drawn with the placeholder redaction, so the data is present but
        // shown as a placeholder.
        write("placeholder-medium" + suffix, make(WidgetFamily::systemMedium, configuration("EUR", "USD")),
              {WidgetFamily::systemMedium, WidgetDevice::smallPhone, scheme, WidgetRenderingMode::fullColor,
               true, RedactionReasons::placeholder});
    }
    // Both heights have to stay above 520, because the component page gives its list what is left
    // after that: 280 points at 800 and 380 at 900.
    for (auto [device, size] : {std::pair{"phone", Size{320, 800}}, std::pair{"pad", Size{1024, 900}}})
        for (auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            fs::path file = folder / ("components-" + std::string(device) + "-" +
                                      (scheme == ColorScheme::dark ? "dark" : "light") + ".png");
            components(*catalog, size, scheme).writePNG(file);
            std::printf("%s\n", file.c_str());
        }
    return 0;
}
