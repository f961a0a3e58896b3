/*
 * Hands the colours out through functions and not as static data members, so a colour needed while
 * another source file's statics are being initialised is built on demand instead of being read
 * before its construction.
 */
#pragma once
// The chart kit's named colours, each made once from its hexadecimal text on first use.
#include "platform/graphics/Color.hpp"

struct Colors {
    // The type is a scope for the functions below; no object of it can be made.
    Colors() = delete;
    static const graphics::Color& color1();
    static const graphics::Color& color1Accent();
    static const graphics::Color& color2();
    static const graphics::Color& color2Accent();
    static const graphics::Color& color3();
    static const graphics::Color& color3Accent();
    // OrangeEnd and OrangeStart together form GradientColors::orange.
    static const graphics::Color& OrangeEnd();
    static const graphics::Color& OrangeStart();
    static const graphics::Color& LegendText();
    static const graphics::Color& LegendColor();
    static const graphics::Color& LegendDarkColor();
    static const graphics::Color& IndicatorKnob();
    static const graphics::Color& GradientUpperBlue();
    static const graphics::Color& GradinetUpperBlue1();
    static const graphics::Color& GradientPurple();
    static const graphics::Color& GradientNeonBlue();
    static const graphics::Color& GradientLowerBlue();
    static const graphics::Color& DarkPurple();
    static const graphics::Color& BorderBlue();
};
