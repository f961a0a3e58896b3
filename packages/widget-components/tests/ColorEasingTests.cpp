// Colours from hexadecimal text, blends, scheme colours, the easing curves, eased gradients and
// images under an aspect ratio.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "packages/widget-components/ColorExtensions.hpp"
#include "packages/widget-components/Easing.hpp"
#include "packages/widget-components/ImageExtensions.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/graphics/GraphicsContext.hpp"

using graphics::Color;

TEST(ColorExtensionsTest, HexTextTable) {
    // Expected channels are fractions from 0 to 1, which is why the rows divide bytes by 255.
    struct Row {
        const char* text;
        double r, g, b, a;
    };
    const double F = 255.0;
    // The count of digits picks the reading. Three digits repeat the first two as grey and double
    // the third as alpha: "abc" gives AB, AB, AB and CC, so "#F00" is a transparent grey, not red.
    // One digit is a doubled opaque grey, and no digits give white. Of nine digits the first eight
    // count. Reading stops at a character that is no hex digit, so "12zz56" is the number 0x12,
    // which lands in blue.
    for (Row row :
         {Row{"#FF0000", 1, 0, 0, 1}, Row{"FF000080", 1, 0, 0, 0x80 / F},
          Row{"#F00", 0xF0 / F, 0xF0 / F, 0xF0 / F, 0}, Row{"abc", 0xAB / F, 0xAB / F, 0xAB / F, 0xCC / F},
          Row{"7", 0x77 / F, 0x77 / F, 0x77 / F, 1}, Row{"", 1, 1, 1, 1}, Row{"#", 1, 1, 1, 1},
          Row{"123456789", 0x12 / F, 0x34 / F, 0x56 / F, 0x78 / F}, Row{"12zz56", 0, 0, 0x12 / F, 1},
          Row{"0x1234", 0, 0x12 / F, 0x34 / F, 1}, Row{"  #FF0000\n", 1, 0, 0, 1},
          Row{"##FF00", 0, 0, 0, 1}}) {
        Color c = ColorExtensions::hex(row.text);
        SCOPED_TRACE(row.text);
        EXPECT_NEAR(c.red, row.r, 1e-9);
        EXPECT_NEAR(c.green, row.g, 1e-9);
        EXPECT_NEAR(c.blue, row.b, 1e-9);
        EXPECT_NEAR(c.alpha, row.a, 1e-9);
    }
}

TEST(ColorExtensionsTest, BlendsExtrapolateAndSchemeColoursKeepTheirHue) {
    Color mid = ColorExtensions::interpolateColor(Color::black(), Color::white(1), 0.5);
    EXPECT_NEAR(mid.red, 0.5, 1e-9);
    // A fraction of 1.5 goes past the second colour and is not clamped, so channels can leave the
    // range 0 to 1.
    EXPECT_GT(ColorExtensions::interpolateColor(Color::black(), Color::white(1), 1.5).green, 1);
    auto hue = [](Color c) { return c.hsba().hue; };
    EXPECT_NEAR(hue(ColorExtensions::systemYellow(declarative::ColorScheme::dark)), 0.14, 1e-6);
    EXPECT_NEAR(hue(ColorExtensions::systemYellow(declarative::ColorScheme::light)), 0.13, 1e-6);
    // Only the hue has to match between the schemes; saturation and brightness are left free.
    EXPECT_NEAR(hue(ColorExtensions::systemTeal(declarative::ColorScheme::dark)),
                hue(ColorExtensions::systemTeal(declarative::ColorScheme::light)), 1e-6);
}

TEST(EasingTest, EveryCurveRunsFromBToBPlusC) {
    ASSERT_EQ(Easing::all().size(), 33u);
    for (auto [name, curve] : Easing::all()) {
        SCOPED_TRACE(std::string(name));
        // The arguments are time, start, change and duration. With start 3 and change 7 over 2,
        // time 0 must give 3 and time 2 must give 3 + 7 = 10.
        EXPECT_NEAR(curve->invoke(0, 3, 7, 2), 3, 1e-9);
        EXPECT_NEAR(curve->invoke(2, 3, 7, 2), 10, 1e-9);
    }
    // No tolerance here: the curve must return the end value itself, not a power of two that only
    // comes near it. A leftover of 2^-10 on a change of 7 would already be off by about 0.007.
    EXPECT_EQ(Easing::easeInElastic.invoke(0, 3, 7, 2), 3) << "exact through its test";
    EXPECT_EQ(Easing::easeOutExpo.invoke(2, 3, 7, 2), 10);
    EXPECT_NEAR(Easing::easeInOutExpo.invoke(1, 3, 7, 2), 3 + 3.5, 1e-12) << "continuous at the middle";
    // A time just short of the middle takes the first half's formula, so a jump between the two
    // halves would show here.
    EXPECT_NEAR(Easing::easeInOutExpo.invoke(1 - 1e-9, 3, 7, 2), 3 + 3.5, 1e-6);
}

TEST(EasingTest, EasedGradientHasOneStopMoreThanAsked) {
    // Four steps make five stops, at 0, 0.25, 0.5, 0.75 and 1. With a linear curve from black to
    // white, red equals the location at each of them.
    declarative::Gradient g = easedGradient(Color::black(), Color::white(1), Easing::easeInLinear, 4);
    ASSERT_EQ(g.stops.size(), 5u);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(g.stops[i].location, i / 4.0);
        EXPECT_NEAR(g.stops[i].color.red, i / 4.0, 1e-12);
    }
    // A curve that overshoots extrapolates the colours.
    declarative::Gradient back = easedGradient(Color::black(), Color::white(1), Easing::easeInBack, 4);
    // This curve first dips below its start, so at 0.25 the red falls below black's 0.
    EXPECT_LT(back.stops[1].color.red, 0);
}

// The box takes the ratio; the image, not made resizable, keeps its own size in the box's middle.
TEST(ImageExtensionsTest, RatioAndSquareImagesBoxTheImageWithoutStretchingIt) {
    using declarative::Image;
    const graphics::Image red = graphics::ImageRenderer({10, 20}).image([](graphics::GraphicsContext& ctx) {
        ctx.setFillColor(Color::rgb(1, 0, 0));
        ctx.fill(graphics::Rect{0, 0, 10, 20});
    });
    struct Row {
        declarative::AnyView view;
        declarative::Size space;
        declarative::Rect box;
    };
    // A ratio of 2 in 300 by 300 gives 300 by 150, centred at y = (300 - 150) / 2 = 75. A square
    // in 300 by 600 has side 300 and starts at y = 150.
    for (const Row& row :
         {Row{ImageExtensions::ratioImage(Image::fromImage(red), 2), {300, 300}, {0, 75, 300, 150}},
          Row{ImageExtensions::squareImage(Image::fromImage(red)), {300, 600}, {0, 150, 300, 300}}}) {
        declarative::ViewHost host(row.view.accessibilityIdentifier("box"));
        host.layout(row.space);
        EXPECT_EQ(host.frame("box"), row.box);
        // Red at the middle, nothing a little beside the image's own width.
        graphics::Image drawn = host.render(row.space);
        cairo_surface_t* s = drawn.surface();
        // Cairo needs a flush before its pixel memory is read directly.
        cairo_surface_flush(s);
        auto pixel = [&](int x, int y) {
            // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels.
            return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                          y * cairo_image_surface_get_stride(s))[x];
        };
        const int midX = static_cast<int>(row.space.width / 2), midY = static_cast<int>(row.space.height / 2);
        EXPECT_EQ(pixel(midX, midY), 0xFFFF0000u);
        // The image is 10 wide and reaches 5 points from the middle, so 20 points away is outside
        // it but still well inside the box.
        EXPECT_EQ(pixel(midX + 20, midY) >> 24, 0u) << "the image is not stretched over the box";
    }
}
