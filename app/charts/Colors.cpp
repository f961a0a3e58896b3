/*
 * Keeps each colour in a function-local static: the first call parses the text, later calls return
 * a reference to the same constant. C++ makes that first initialisation thread-safe. Since nothing
 * is built at load time, other statics can use these colours during their own initialisation, as
 * the pairs in GradientColors do.
 */
#include "app/charts/Colors.hpp"

#include "app/charts/ColorHex.hpp"

const graphics::Color& Colors::color1() {
    // Six digits after the trimmed "#": 226, 250, 231, stored as fractions of 255, about 0.89,
    // 0.98, 0.91.
    static const graphics::Color c = colorWithHexString("#E2FAE7");
    return c;
}

const graphics::Color& Colors::color1Accent() {
    static const graphics::Color c = colorWithHexString("#72BF82");
    return c;
}

const graphics::Color& Colors::color2() {
    static const graphics::Color c = colorWithHexString("#EEF1FF");
    return c;
}

const graphics::Color& Colors::color2Accent() {
    static const graphics::Color c = colorWithHexString("#4266E8");
    return c;
}

const graphics::Color& Colors::color3() {
    static const graphics::Color c = colorWithHexString("#FCECEA");
    return c;
}

const graphics::Color& Colors::color3Accent() {
    static const graphics::Color c = colorWithHexString("#E1614C");
    return c;
}

// The end of GradientColors::orange; a change here shows in every style built from that pair.
const graphics::Color& Colors::OrangeEnd() {
    static const graphics::Color c = colorWithHexString("#FF782C");
    return c;
}

// The start of GradientColors::orange and also the accent of a ChartStyle made from a size, so the
// two stay matched.
const graphics::Color& Colors::OrangeStart() {
    static const graphics::Color c = colorWithHexString("#EC2301");
    return c;
}

const graphics::Color& Colors::LegendText() {
    static const graphics::Color c = colorWithHexString("#A7A6A8");
    return c;
}

const graphics::Color& Colors::LegendColor() {
    static const graphics::Color c = colorWithHexString("#E8E7EA");
    return c;
}

// Equal channels make a neutral gray: 84 / 255 is about 0.33.
const graphics::Color& Colors::LegendDarkColor() {
    static const graphics::Color c = colorWithHexString("#545454");
    return c;
}

const graphics::Color& Colors::IndicatorKnob() {
    static const graphics::Color c = colorWithHexString("#FF57A6");
    return c;
}

const graphics::Color& Colors::GradientUpperBlue() {
    static const graphics::Color c = colorWithHexString("#C2E8FF");
    return c;
}

const graphics::Color& Colors::GradinetUpperBlue1() {
    static const graphics::Color c = colorWithHexString("#A8E1FF");
    return c;
}

// The start of GradientColors::blue, with GradientNeonBlue as its end.
const graphics::Color& Colors::GradientPurple() {
    static const graphics::Color c = colorWithHexString("#7B75FF");
    return c;
}

const graphics::Color& Colors::GradientNeonBlue() {
    static const graphics::Color c = colorWithHexString("#6FEAFF");
    return c;
}

const graphics::Color& Colors::GradientLowerBlue() {
    static const graphics::Color c = colorWithHexString("#F1F9FF");
    return c;
}

const graphics::Color& Colors::DarkPurple() {
    static const graphics::Color c = colorWithHexString("#1B205E");
    return c;
}

const graphics::Color& Colors::BorderBlue() {
    static const graphics::Color c = colorWithHexString("#4EBCFF");
    return c;
}
