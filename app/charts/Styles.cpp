/*
 * Builds each preset style the first time its function is called and hands out the same shared
 * object on every later call. The objects are function-local statics, so no colour is made before
 * it is needed and two threads calling at once still get one object. Callers get a const reference
 * to the pointer: they can't point the preset elsewhere, but they can change the style behind it.
 * Because the pointer stays the same, a chart's style can be compared with a preset by pointer.
 */
#include "app/charts/Styles.hpp"

#include "app/charts/ColorHex.hpp"
#include "app/charts/Colors.hpp"
#include "platform/declarative/StandardColor.hpp"

using declarative::StandardColor;

const std::shared_ptr<ChartStyle>& Styles::lineChartStyleOne() {
    static const auto style =
        std::make_shared<ChartStyle>(StandardColor::white(), Colors::OrangeStart(), Colors::OrangeEnd(),
                                     StandardColor::black(), StandardColor::gray(), StandardColor::gray());
    return style;
}

// Holds the same six colours as lineChartStyleOne but is an object of its own, so changing one
// leaves the other as it was.
const std::shared_ptr<ChartStyle>& Styles::barChartStyleOrangeLight() {
    static const auto style =
        std::make_shared<ChartStyle>(StandardColor::white(), Colors::OrangeStart(), Colors::OrangeEnd(),
                                     StandardColor::black(), StandardColor::gray(), StandardColor::gray());
    return style;
}

// The orange pair of the light preset with black and white swapped. Nothing here links the two
// presets.
const std::shared_ptr<ChartStyle>& Styles::barChartStyleOrangeDark() {
    static const auto style =
        std::make_shared<ChartStyle>(StandardColor::black(), Colors::OrangeStart(), Colors::OrangeEnd(),
                                     StandardColor::white(), StandardColor::gray(), StandardColor::gray());
    return style;
}

const std::shared_ptr<ChartStyle>& Styles::barChartStyleNeonBlueLight() {
    static const auto style = std::make_shared<ChartStyle>(StandardColor::white(), Colors::GradientNeonBlue(),
                                                           Colors::GradientPurple(), StandardColor::black(),
                                                           StandardColor::gray(), StandardColor::gray());
    return style;
}

const std::shared_ptr<ChartStyle>& Styles::barChartStyleNeonBlueDark() {
    static const auto style = std::make_shared<ChartStyle>(StandardColor::black(), Colors::GradientNeonBlue(),
                                                           Colors::GradientPurple(), StandardColor::white(),
                                                           StandardColor::gray(), StandardColor::gray());
    return style;
}

// Unlike the other bar presets for dark, the first and fifth colours are tints of its own in place
// of black and grey.
const std::shared_ptr<ChartStyle>& Styles::barChartMidnightGreenDark() {
    static const auto style = std::make_shared<ChartStyle>(
        colorWithHexString("#36534D"), colorWithHexString("#FFD603"), colorWithHexString("#FFCA04"),
        StandardColor::white(), colorWithHexString("#D2E5E1"), StandardColor::gray());
    return style;
}

const std::shared_ptr<ChartStyle>& Styles::barChartMidnightGreenLight() {
    static const auto style = std::make_shared<ChartStyle>(
        StandardColor::white(), colorWithHexString("#84A094"), colorWithHexString("#50675D"),
        StandardColor::black(), StandardColor::gray(), StandardColor::gray());
    return style;
}

// The orange pair runs in the reverse order here, end colour first.
const std::shared_ptr<ChartStyle>& Styles::pieChartStyleOne() {
    static const auto style =
        std::make_shared<ChartStyle>(StandardColor::white(), Colors::OrangeEnd(), Colors::OrangeStart(),
                                     StandardColor::black(), StandardColor::gray(), StandardColor::gray());
    return style;
}

// Differs from barChartStyleOrangeDark in the fifth colour alone, white in place of grey. The line
// cards fall back to it when their style has no dark one.
const std::shared_ptr<ChartStyle>& Styles::lineViewDarkMode() {
    static const auto style =
        std::make_shared<ChartStyle>(StandardColor::black(), Colors::OrangeStart(), Colors::OrangeEnd(),
                                     StandardColor::white(), StandardColor::white(), StandardColor::gray());
    return style;
}
