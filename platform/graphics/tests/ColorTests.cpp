/*
 * Checks colour conversion from hue, saturation and brightness to RGB and back against a table of
 * known colours, then which component values make the checked conversion give no result.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/graphics/Color.hpp"

using graphics::Color;

TEST(Color, HueSaturationBrightnessBothWays) {
    struct Row {
        double h, s, b;
        Color rgb;
    };
    // Hue is a fraction of a full turn. In the fifth row the largest channel is 0.8 and the
    // smallest 0.8 * (1 - 0.5) = 0.4; hue 0.5 is cyan, so red gets the 0.4.
    const Row rows[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0 / 3, 1, 1, {0, 1, 0, 1}},
        {2.0 / 3, 1, 1, {0, 0, 1, 1}},
        {1.0 / 6, 1, 1, {1, 1, 0, 1}},
        {0.5, 0.5, 0.8, {0.4, 0.8, 0.8, 1}},
        {0, 0, 0.25, {0.25, 0.25, 0.25, 1}}, // no saturation: a grey
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.h << "/" << row.s << "/" << row.b);
        Color c = Color::hsb(row.h, row.s, row.b);
        EXPECT_NEAR(c.red, row.rgb.red, 1e-12);
        EXPECT_NEAR(c.green, row.rgb.green, 1e-12);
        EXPECT_NEAR(c.blue, row.rgb.blue, 1e-12);
        // The way back must give the row's own numbers, so the grey row uses hue 0 and no row uses
        // hue 1, which is the same colour as 0.
        Color::HSB back = c.hsba();
        EXPECT_NEAR(back.hue, row.h, 1e-12);
        EXPECT_NEAR(back.saturation, row.s, 1e-12);
        EXPECT_NEAR(back.brightness, row.b, 1e-12);
    }
    // A hue of 1 is red again; alpha passes through.
    EXPECT_EQ(Color::hsb(1, 1, 1, 0.3), Color::hsb(0, 1, 1, 0.3));
    EXPECT_EQ(Color::hsb(0.2, 0.3, 0.4, 0.3).hsba().alpha, 0.3);
}

TEST(Color, OnlyFiniteColoursReportHueSaturationBrightness) {
    EXPECT_TRUE((Color{0.2, 0.4, 0.6, 1}).getHSBA());
    EXPECT_FALSE((Color{std::nan(""), 0, 0, 1}).getHSBA());
    EXPECT_FALSE((Color{0, std::numeric_limits<double>::infinity(), 0, 1}).getHSBA());
    EXPECT_FALSE((Color{0, 0, 0, std::nan("")}).getHSBA());
    // Extended components still convert.
    EXPECT_TRUE((Color{-0.1, 1.2, 0.5, 1}).getHSBA());
}
