// Colours from hexadecimal text, blends, scheme colours, the easing curves and eased gradients.
#include <gtest/gtest.h>

#include <cmath>

#include "packages/widget-components/ColorExtensions.hpp"
#include "packages/widget-components/Easing.hpp"

using graphics::Color;

TEST(ColorExtensionsTest, HexTextTable) {
    struct Row {
        const char* text;
        double r, g, b, a;
    };
    const double F = 255.0;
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
    EXPECT_GT(ColorExtensions::interpolateColor(Color::black(), Color::white(1), 1.5).green, 1);
    auto hue = [](Color c) { return c.hsba().hue; };
    EXPECT_NEAR(hue(ColorExtensions::systemYellow(declarative::ColorScheme::dark)), 0.14, 1e-6);
    EXPECT_NEAR(hue(ColorExtensions::systemYellow(declarative::ColorScheme::light)), 0.13, 1e-6);
    EXPECT_NEAR(hue(ColorExtensions::systemTeal(declarative::ColorScheme::dark)),
                hue(ColorExtensions::systemTeal(declarative::ColorScheme::light)), 1e-6);
}

TEST(EasingTest, EveryCurveRunsFromBToBPlusC) {
    ASSERT_EQ(Easing::all().size(), 33u);
    for (auto [name, curve] : Easing::all()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_NEAR(curve->invoke(0, 3, 7, 2), 3, 1e-9);
        EXPECT_NEAR(curve->invoke(2, 3, 7, 2), 10, 1e-9);
    }
    EXPECT_EQ(Easing::easeInElastic.invoke(0, 3, 7, 2), 3) << "exact through its test";
    EXPECT_EQ(Easing::easeOutExpo.invoke(2, 3, 7, 2), 10);
    EXPECT_NEAR(Easing::easeInOutExpo.invoke(1, 3, 7, 2), 3 + 3.5, 1e-12) << "continuous at the middle";
    EXPECT_NEAR(Easing::easeInOutExpo.invoke(1 - 1e-9, 3, 7, 2), 3 + 3.5, 1e-6);
}

TEST(EasingTest, EasedGradientHasOneStopMoreThanAsked) {
    declarative::Gradient g = easedGradient(Color::black(), Color::white(1), Easing::easeInLinear, 4);
    ASSERT_EQ(g.stops.size(), 5u);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(g.stops[i].location, i / 4.0);
        EXPECT_NEAR(g.stops[i].color.red, i / 4.0, 1e-12);
    }
    // A curve that overshoots extrapolates the colours.
    declarative::Gradient back = easedGradient(Color::black(), Color::white(1), Easing::easeInBack, 4);
    EXPECT_LT(back.stops[1].color.red, 0);
}
