/*
 * Checks the plain data side of the charts without drawing anything: hex text turned into colours,
 * number lists turned into labelled points, and the built-in styles, colours and samples. Each
 * test builds its objects directly and compares what their getters return, so there is no fixture
 * and no order between the tests. The exceptions are the presets handed out by Styles, one of
 * which is changed by a test and then put back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/charts/ChartData.hpp"
#include "app/charts/ChartForm.hpp"
#include "app/charts/ChartStyle.hpp"
#include "app/charts/ColorHex.hpp"
#include "app/charts/Colors.hpp"
#include "app/charts/GradientColors.hpp"
#include "app/charts/MultiLineChartData.hpp"
#include "app/charts/Styles.hpp"
#include "app/charts/TestData.hpp"
#include "platform/declarative/StandardColor.hpp"

using graphics::Color;

namespace {
// Divides by 255.0 so that the integers become fractions; 0x12, for example, gives 18/255. Alpha
// is fixed at 1, so the case with an alpha byte of 80 still expects a fully opaque red.
Color rgb(int r, int g, int b) {
    return Color{r / 255.0, g / 255.0, b / 255.0, 1};
}
} // namespace

TEST(ColorHex, ReadsThreeSixAndEightCharacterForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // In the three-digit form each digit is doubled, so a becomes aa. For 12GG00 reading stops at
    // the first G with the value 0x12, yet the text still counts as six characters, so the value
    // is split as 0x000012 and lands in blue. Text of four, five or eighteen digits comes out
    // black, as does empty text.
    for (const auto& c : std::vector<Case>{
             {"#FFF", rgb(255, 255, 255)},
             {"#000", rgb(0, 0, 0)},
             {"#F00", rgb(255, 0, 0)},
             {"#abc", rgb(0xaa, 0xbb, 0xcc)},
             {"FFFFFF", rgb(255, 255, 255)},
             {"  #00FF00  ", rgb(0, 255, 0)},
             {"#4266E8", rgb(0x42, 0x66, 0xe8)},
             {"#80FF0000", rgb(255, 0, 0)}, // the alpha byte is ignored
             {"#12345", rgb(0, 0, 0)},
             {"#1234", rgb(0, 0, 0)},
             {"", rgb(0, 0, 0)},
             {"#", rgb(0, 0, 0)},
             {"#GGGGGG", rgb(0, 0, 0)},
             {"12GG00", rgb(0, 0, 0x12)}, // leading digits only
             {"«FFFFFF»", rgb(255, 255, 255)},
             {"#FFFFFFFFFFFFFFFFFF", rgb(0, 0, 0)},
         }) {
        Color got = colorWithHexString(c.text);
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // The prefix is read but the characters are counted: six of them.
    EXPECT_EQ(colorWithHexString("0x12AB"), rgb(0, 0x12, 0xab));
    // Eight characters of which only the leading digits are read.
    EXPECT_EQ(colorWithHexString("#FF-00-FF"), rgb(0, 0, 0xff));
}

TEST(ChartData, ConstructorsMakeLabelsAndValues) {
    ChartData plain(std::vector<double>{1.5, -2});
    EXPECT_FALSE(plain.valuesGiven());
    EXPECT_EQ(plain.points(), (std::vector<ChartPoint>{{"", 1.5}, {"", -2}}));
    EXPECT_EQ(plain.onlyPoints(), (std::vector<double>{1.5, -2}));
    EXPECT_EQ(ChartData(std::vector<float>{0.5f}).onlyPoints(), (std::vector<double>{0.5}));

    ChartData empty(std::vector<double>{});
    EXPECT_TRUE(empty.onlyPoints().empty());
    EXPECT_FALSE(empty.valuesGiven());

    ChartData labelled(std::vector<std::pair<std::string, std::uint64_t>>{
        {"max", std::numeric_limits<std::uint64_t>::max()}});
    EXPECT_TRUE(labelled.valuesGiven());
    // The largest 64-bit value has no exact double; the nearest is 2 to the power 64. Neighbouring
    // doubles there lie 2048 or 4096 apart, so the tolerance of 1e4 allows for rounding but not
    // for an overflow.
    EXPECT_NEAR(labelled.points()[0].value, 1.8446744073709552e19, 1e4);
    ChartData labelledReal(std::vector<std::pair<std::string, double>>{{"a", 0.25}});
    EXPECT_EQ(labelledReal.points()[0], (ChartPoint{"a", 0.25}));

    ChartData integers(std::vector<std::pair<int, int>>{{-3, 4}});
    EXPECT_EQ(integers.points()[0], (ChartPoint{"-3", 4}));
    ChartData reals(std::vector<std::pair<double, double>>{{1.5, 2}, {2, 3}, {0.1, 1}});
    EXPECT_EQ(reals.points()[0].label, "1.5");
    EXPECT_EQ(reals.points()[1].label, "2.0");
    EXPECT_EQ(reals.points()[2].label, "0.1");

    EXPECT_NE(plain.ID(), empty.ID());
    EXPECT_EQ(plain.ID().size(), 36u);
}

TEST(ChartData, ObserversHearOfChangesBeforeTheyAreStored) {
    ChartData data(std::vector<double>{1});
    std::vector<std::size_t> seen;
    // The callback reads the points while the change is pending, so it records the old count: 1
    // for the first call, then 2. The second call stores the same points again and still notifies,
    // so equal data isn't filtered out.
    auto token = data.observeWillChange([&] { seen.push_back(data.points().size()); });
    data.setPoints({{"", 1}, {"", 2}});
    data.setPoints(data.points());
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
}

TEST(ChartData, MultiLineSeriesCarryTheirColours) {
    Color c = rgb(10, 20, 30);
    MultiLineChartData single(std::vector<double>{1, 2}, c);
    EXPECT_EQ(single.getGradient(), (GradientColor{c, c}));
    EXPECT_FALSE(single.valuesGiven());
    MultiLineChartData pair(std::vector<double>{3}, GradientColors::blue());
    EXPECT_EQ(pair.gradient().start, Colors::GradientPurple());
    EXPECT_EQ(pair.onlyPoints(), (std::vector<double>{3}));
    auto g = GradientColors::orange().getGradient();
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.stops[1].location, 1);
    EXPECT_EQ(g.stops[1].color, Colors::OrangeEnd());
}

TEST(ChartStyle, ConstructorsAndPresets) {
    using declarative::StandardColor;
    // The second and third colours become the ends of the gradient. A style built this way has no
    // dark-mode style until one is set.
    ChartStyle byColors(StandardColor::white(), rgb(1, 2, 3), rgb(4, 5, 6), StandardColor::black(),
                        StandardColor::gray(), StandardColor::gray());
    EXPECT_EQ(byColors.gradientColor(), (GradientColor{rgb(1, 2, 3), rgb(4, 5, 6)}));
    EXPECT_FALSE(byColors.darkModeStyle());
    ChartStyle bySize(ChartForm::large);
    EXPECT_EQ(bySize.accentColor(), Colors::OrangeStart());
    EXPECT_EQ(bySize.gradientColor(), GradientColors::orange());
    EXPECT_EQ(bySize.legendTextColor(), StandardColor::gray());

    // A released dark-mode style reads as none.
    auto dark = std::make_shared<ChartStyle>(ChartForm::small);
    // The style refers to its dark-mode partner weakly, so the local pointer is what keeps that
    // partner alive.
    byColors.setDarkModeStyle(dark);
    EXPECT_EQ(byColors.darkModeStyle(), dark);
    dark.reset();
    EXPECT_FALSE(byColors.darkModeStyle());

    EXPECT_EQ(Styles::barChartMidnightGreenDark()->backgroundColor(), rgb(0x36, 0x53, 0x4d));
    EXPECT_EQ(Styles::barChartStyleNeonBlueLight()->gradientColor(),
              (GradientColor{Colors::GradientNeonBlue(), Colors::GradientPurple()}));
    EXPECT_EQ(Styles::pieChartStyleOne()->gradientColor().start, Colors::OrangeEnd());
    EXPECT_EQ(Styles::lineViewDarkMode()->legendTextColor(), StandardColor::white());
    // Equal presets are distinct objects.
    ASSERT_NE(Styles::lineChartStyleOne(), Styles::barChartStyleOrangeLight());
    // The saved colour comes from the other preset and can restore this one because the two start
    // out equal. Without the last line the changed colour could reach later tests.
    Color before = Styles::lineChartStyleOne()->textColor();
    Styles::barChartStyleOrangeLight()->setTextColor(rgb(9, 9, 9));
    EXPECT_EQ(Styles::lineChartStyleOne()->textColor(), before);
    Styles::barChartStyleOrangeLight()->setTextColor(before);
}

TEST(ChartStyle, NamedColoursAndSamples) {
    EXPECT_EQ(Colors::GradinetUpperBlue1(), rgb(0xa8, 0xe1, 0xff));
    EXPECT_EQ(GradientColors::green().start, rgb(0x0b, 0xcd, 0xf7));
    EXPECT_EQ(ChartForm::detail, ChartForm::small);
    EXPECT_EQ(ChartForm::extraLarge, (graphics::Size{360, 240}));
    EXPECT_EQ(TestData::data()->onlyPoints().size(), 9u);
    EXPECT_EQ(TestData::values()->points().back(), (ChartPoint{"2019 Q4", 92550}));
    EXPECT_TRUE(TestData::values()->valuesGiven());
}
