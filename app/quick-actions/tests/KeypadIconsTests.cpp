/*
 * Checks that the keypad icons can be found by name in four weights and that they get heavier from
 * one weight to the next. Weight is measured by rendering: the alpha of the pixels is summed and
 * compared along the list of font modes. A second test draws the icons into a light and a dark
 * sheet for viewing, and is skipped unless an output directory is set in the environment.
 */
#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/preferences/FontMode.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "platform/graphics/GraphicsContext.hpp"

namespace {

// Base names without a weight suffix. The backspace icon is missing here because it exists under
// one plain name, and the tests add it separately.
const std::vector<std::string>& weightedIcons() {
    static const std::vector<std::string> names = {
        "k_history",  "k_settings",      "k_action",        "k_bg",           "k_equalto",
        "k_bookmark", "k_more",          "k_theme",         "k_sound",        "k_sound_off",
        "k_haptic",   "k_haptic_off",    "k_tax_sub",       "k_tax_add",      "k_custom",
        "k_share",    "k_cam",           "k_graph",         "k_fav",          "k_cur_list",
        "k_denom",    "k_bookmark_list", "k_bookmark_more", "k_add_bookmark", "k_bg_con",
        "k_bg_off"};
    return names;
}

// Ordered from lightest to heaviest. The ink comparison depends on this order, and the sheet uses
// it for its columns.
constexpr FontMode modes[] = {FontMode::mode0, FontMode::mode1, FontMode::mode2, FontMode::mode3};

// The summed alpha of the image's pixels: how much ink it carries.
double ink(const graphics::Image& image) {
    cairo_surface_t* s = image.surface();
    // Cairo may still hold pending drawing, so the surface is flushed before its pixels are read
    // directly.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // A row may be padded beyond four bytes per pixel, so rows are stepped by the stride and not
    // by the width.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum += data[y * stride + x * 4 + 3] / 255.0; // ARGB32, little endian: alpha last
    return sum;
}

TEST(KeypadIcons, EveryIconExistsInEveryWeightAndHeavierWeightsCarryMoreInk) {
    for (const std::string& name : weightedIcons()) {
        // Starting from zero also makes a blank lightest icon fail.
        double previous = 0;
        for (FontMode mode : modes) {
            const std::string full = name + imageNameSuffix(mode);
            auto image = KeypadIcons::named(full);
            ASSERT_TRUE(image) << full;
            EXPECT_EQ(image->size(), (graphics::Size{44, 44})) << full;
            const double amount = ink(*image);
            EXPECT_GT(amount, previous) << full;
            previous = amount;
        }
    }
    auto backspace = KeypadIcons::named("clearBck");
    ASSERT_TRUE(backspace);
    EXPECT_GT(ink(*backspace), 0);
    EXPECT_FALSE(KeypadIcons::named("k_nothing"));
    // A name with a path in it finds nothing, even though its last part is a known icon.
    EXPECT_FALSE(KeypadIcons::named("../k_bg"));
}

// The sheet of every icon in its four weights, for looking at (VARNEL_RENDER_DIR).
TEST(KeypadIcons, SheetOfAllIcons) {
    const char* dir = std::getenv("VARNEL_RENDER_DIR");
    if (!dir) GTEST_SKIP() << "set VARNEL_RENDER_DIR to write the icon sheet";
    std::vector<std::string> names = weightedIcons();
    names.push_back("clearBck");
    // A 44 point icon with 6 points on either side fills a cell of 56. The column count is a
    // double so that the row count below divides without truncating: 27 names over 3 columns give
    // 9 rows.
    const double cell = 56, columns = 3;
    const double rows = std::ceil(names.size() / columns);
    const graphics::Size size{columns * 4 * cell + (columns - 1) * 24, rows * cell};
    for (bool dark : {false, true}) {
        graphics::Image sheet =
            graphics::ImageRenderer(size, 2, true).image([&](graphics::GraphicsContext& ctx) {
                ctx.setFillColor(dark ? graphics::Color::white(0.025) : graphics::Color::white(1));
                ctx.fill(graphics::Rect{0, 0, size.width, size.height});
                for (std::size_t i = 0; i < names.size(); ++i) {
                    // Name 4 lands in column 1 and row 1: x0 is 4 * 56 + 24 = 248 and y is 56 + 6
                    // = 62.
                    const double x0 = (i % 3) * (4 * cell + 24), y = std::floor(i / 3.0) * cell + 6;
                    for (int m = 0; m < 4; ++m) {
                        // The backspace icon takes no suffix, so the same image is drawn in its
                        // four cells.
                        auto image = KeypadIcons::named(
                            names[i] + (names[i] == "clearBck" ? "" : imageNameSuffix(modes[m])));
                        if (!image) continue;
                        ctx.drawTinted(*image, graphics::Rect{x0 + m * cell + 6, y, 44, 44},
                                       dark ? graphics::Color::white(0.9) : graphics::Color::white(0.15));
                    }
                }
            });
        ASSERT_TRUE(
            sheet.writePNG(std::filesystem::path(dir) / (dark ? "icons-dark.png" : "icons-light.png")));
    }
}

} // namespace
