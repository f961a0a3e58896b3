// Renders the rate-graph widget in every family, colour scheme and rendering mode on the small
// phone and the large pad, StandBy and a placeholder, to PNG files:
//   varnel_widget_gallery OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/widget-shared/GraphWidgetView.hpp"
#include "app/widget-shared/INCurrency.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/declarative/WidgetRenderer.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/graphics/GraphicsContext.hpp"

using namespace declarative;
namespace fs = std::filesystem;

namespace {

std::vector<double> halfYearOfRates() {
    std::vector<double> v;
    double rate = 158.2;
    unsigned seed = 11;
    for (int day = 0; day < 180; ++day) {
        seed = seed * 1103515245u + 12345u;
        double step = ((seed >> 16) % 1000) / 1000.0 - 0.5;
        rate += step * 0.9 + 0.25 * std::sin(day / 17.0);
        v.push_back(rate);
    }
    return v;
}

std::shared_ptr<GraphWidgetConfigIntent> configuration(const std::string& from, const std::string& to) {
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    intent->setFromCurrency(std::make_shared<INCurrency>(from, from));
    intent->setToCurrency(std::make_shared<INCurrency>(to, to));
    return intent;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    fs::path folder = argv[1];
    fs::create_directories(folder);
    auto catalog = foundation::Shared<KTCurrencyManager>::get();
    auto rates = halfYearOfRates();
    auto make = [&](WidgetFamily family, std::shared_ptr<GraphWidgetConfigIntent> config) {
        return AnyView(GraphWidgetView{family,
                                       foundation::Date::now(),
                                       rates,
                                       std::move(config),
                                       {"CHF", "AUD", "HKD", "GBP", "CAD"},
                                       std::nullopt,
                                       catalog});
    };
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
            for (auto scheme : {ColorScheme::light, ColorScheme::dark})
                for (auto mode : {WidgetRenderingMode::fullColor, WidgetRenderingMode::accented,
                                  WidgetRenderingMode::vibrant}) {
                    std::string name = std::string(widgetFamilyName(family)) + "-" +
                                       (device == WidgetDevice::smallPhone ? "phone" : "pad") + "-" +
                                       (scheme == ColorScheme::dark ? "dark" : "light") + "-" +
                                       std::string(renderingModeName(mode));
                    WidgetEnvironment env{family, device, scheme, mode};
                    shots.push_back(WidgetRenderer::render(make(family, configuration("USD", "JPY")), env));
                    shots.back().writePNG(folder / (name + ".png"));
                }
            Size cell = shots.front().size();
            auto sheet = graphics::ImageRenderer({cell.width * 3, cell.height * 2}, 1)
                             .image([&](graphics::GraphicsContext& ctx) {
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
        WidgetEnvironment standby{WidgetFamily::systemSmall, WidgetDevice::smallPhone, scheme,
                                  WidgetRenderingMode::fullColor, false};
        write("standby-small" + suffix, make(WidgetFamily::systemSmall, configuration("USD", "JPY")),
              standby);
        write("notconfigured-medium" + suffix,
              make(WidgetFamily::systemMedium, std::make_shared<GraphWidgetConfigIntent>()),
              {WidgetFamily::systemMedium, WidgetDevice::smallPhone, scheme});
        write("notconfigured-rectangular" + suffix,
              make(WidgetFamily::accessoryRectangular, std::make_shared<GraphWidgetConfigIntent>()),
              {WidgetFamily::accessoryRectangular, WidgetDevice::smallPhone, scheme});
        write("placeholder-medium" + suffix, make(WidgetFamily::systemMedium, configuration("EUR", "USD")),
              {WidgetFamily::systemMedium, WidgetDevice::smallPhone, scheme, WidgetRenderingMode::fullColor,
               true, RedactionReasons::placeholder});
    }
    return 0;
}
