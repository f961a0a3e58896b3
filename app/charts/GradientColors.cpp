/*
 * Builds each colour pair on its first call and returns a reference to that one constant from then
 * on. Two pairs reuse entries of Colors, the others parse their own hexadecimal text.
 */
#include "app/charts/GradientColors.hpp"

#include "app/charts/ColorHex.hpp"
#include "app/charts/Colors.hpp"

const GradientColor& GradientColors::orange() {
    // Calling Colors here builds its two constants first if needed, so the order of static
    // initialisation does not matter. The pair holds copies.
    static const GradientColor g{Colors::OrangeStart(), Colors::OrangeEnd()};
    return g;
}

const GradientColor& GradientColors::blue() {
    static const GradientColor g{Colors::GradientPurple(), Colors::GradientNeonBlue()};
    return g;
}

const GradientColor& GradientColors::green() {
    // The missing "#" makes no difference, as colorWithHexString trims it anyway: "0BCDF7" gives
    // 11, 205, 247.
    static const GradientColor g{colorWithHexString("0BCDF7"), colorWithHexString("A2FEAE")};
    return g;
}

const GradientColor& GradientColors::blu() {
    static const GradientColor g{colorWithHexString("0591FF"), colorWithHexString("29D9FE")};
    return g;
}

const GradientColor& GradientColors::bluPurpl() {
    static const GradientColor g{colorWithHexString("4ABBFB"), colorWithHexString("8C00FF")};
    return g;
}

const GradientColor& GradientColors::purple() {
    static const GradientColor g{colorWithHexString("741DF4"), colorWithHexString("C501B0")};
    return g;
}

const GradientColor& GradientColors::prplPink() {
    static const GradientColor g{colorWithHexString("BC05AF"), colorWithHexString("FF1378")};
    return g;
}

const GradientColor& GradientColors::prplNeon() {
    // Red stays at 254 while blue rises from 154 to 244.
    static const GradientColor g{colorWithHexString("FE019A"), colorWithHexString("FE0BF4")};
    return g;
}

const GradientColor& GradientColors::orngPink() {
    static const GradientColor g{colorWithHexString("FF8E2D"), colorWithHexString("FF4E7A")};
    return g;
}
