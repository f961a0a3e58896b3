/*
 * Tests the text labels and the two decorated views, partly through the attributes they set and
 * partly through rendered pixels. For amounts the order of calls matters: updateResultText builds
 * the attributed text with the theme's values, and a layout pass then sets the fonts by the
 * label's height and raises the currency sign. Several tests check both stages, since the results
 * differ. The fixture fixes the device and the output currency before each test, and its helpers
 * find the attribute run that holds the sign or the first digit.
 */
#include <gtest/gtest.h>

#include "app/interface-kit/HKGlowingLabel.hpp"
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "app/interface-kit/HKLabelWithTextInsets.hpp"
#include "app/interface-kit/KTBorderView.hpp"
#include "app/interface-kit/KTGradientView.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "app/interface-kit/tests/support/Pixels.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Renderer.hpp"

using graphics::Color;
using graphics::Rect;

namespace {

struct LabelTest : ::testing::Test {
    // The dollar must be the output currency here, because signRun searches for that character.
    void SetUp() override {
        device::setCurrent(*device::profileNamed("iPhone 14"));
        settings->setOutputCurrencyCode("USD");
    }
    FreshSettings settings;

    // The run of the currency sign, or of the amount's first digit, in a label's attributed text.
    static graphics::AttributedString::Run runOf(const ui::Label& label, const char* characters) {
        // The label must already have attributed text, as it is dereferenced unchecked; tests
        // assert that first or set an amount.
        const auto& text = *label.attributedText();
        // Finds the first place where any one of the characters occurs. If none does, the position
        // is npos, which lies in no run, and the empty run is returned.
        const std::size_t at = text.string().find_first_of(characters);
        for (const auto& run : text.runs())
            if (run.range.location <= at && at < run.range.location + run.range.length) return run;
        return {};
    }
    static graphics::AttributedString::Run signRun(const ui::Label& label) { return runOf(label, "$"); }
    static graphics::AttributedString::Run digitRun(const ui::Label& label) {
        return runOf(label, "0123456789");
    }
};

} // namespace

TEST_F(LabelTest, AmountFontFollowsTheLabelHeight) {
    struct Case {
        double height;
        bool small;
        double size;
    };
    // Normal sizes stop growing at 40, which heights 50 and 100 both give; small mode stays well
    // below, with 16 at a height of 30.
    for (Case c : {Case{50, false, 40}, Case{40, false, 36}, Case{30, false, 32}, Case{100, false, 40},
                   Case{10, true, 12}, Case{30, true, 16}}) {
        SCOPED_TRACE(c.height);
        EXPECT_DOUBLE_EQ(HKLabelWithShrinkingText::resultFontSizeForHeight(c.height, c.small), c.size);
    }
    // A height of 40 must lead to the 36 of the table above once the label has been laid out.
    auto label = ui::make<HKLabelWithShrinkingText>(Rect{0, 0, 300, 40});
    label->setResultAsDouble(1234.5);
    label->layoutIfNeeded();
    ASSERT_TRUE(label->resultFontSize());
    EXPECT_DOUBLE_EQ(*label->resultFontSize(), 36);
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(digitRun(*label).attributes.font, ThemeManager::boldAmountFont(36, false));
}

TEST_F(LabelTest, TheSignRisesLessForLongAmounts) {
    const graphics::Font font = ThemeManager::boldAmountFont(40, false);
    const double twelve = HKLabelWithShrinkingText::signBaselineOffset("$123,456,789", "$", font);
    // This text has 18 characters, counting the sign and four commas, and so is just past the
    // limit of 17.
    const double eighteen = HKLabelWithShrinkingText::signBaselineOffset("$1,234,567,890,123", "$", font);
    const double short_ = HKLabelWithShrinkingText::signBaselineOffset("$5", "$", font);
    EXPECT_GT(twelve, 0);
    EXPECT_DOUBLE_EQ(twelve, short_);             // half the difference up to 17 characters
    // Both offsets are fractions of the same difference, so it cancels out: a half over a third is
    // 3 / 2 whatever the font measures.
    EXPECT_DOUBLE_EQ(twelve / eighteen, 3.0 / 2); // a third at 18

    // A laid-out label raises its padded sign by the rule, in the sign font of its mode.
    auto label = ui::make<HKLabelWithShrinkingText>(Rect{0, 0, 390, 50});
    label->setResultAsDouble(123456789);
    label->layoutIfNeeded();
    const auto run = signRun(*label);
    EXPECT_DOUBLE_EQ(run.attributes.baselineOffset,
                     HKLabelWithShrinkingText::signBaselineOffset("$123,456,789", "US$",
                                                                  ThemeManager::boldAmountFont(40, false)));
    EXPECT_EQ(run.attributes.font, ThemeManager::lightAmountFont(15, true));
    EXPECT_NE(label->attributedText()->string().find(" $ "), std::string::npos);
    // Giving the label a currency of its own changes the sign from the light font of 15 to the
    // amount font of 16.
    label->setOutputCurrencyCode(std::string("USD"));
    label->layoutIfNeeded();
    // Laying out a second time must not change the font again, so the check comes after both
    // passes.
    label->setNeedsLayout();
    label->layoutIfNeeded();
    EXPECT_EQ(signRun(*label).attributes.font, ThemeManager::amountFont(16, true));
}

TEST_F(LabelTest, WithoutAnAmountTheTextStays) {
    auto label = ui::make<HKLabelWithShrinkingText>(Rect{0, 0, 300, 50});
    label->setText("—");
    // With no amount set, neither the update nor the layout may replace the text given by hand.
    label->updateResultText();
    label->layoutIfNeeded();
    EXPECT_EQ(label->text(), "—");
    EXPECT_FALSE(label->attributedText());
    EXPECT_FALSE(label->resultFontSize());

    label->setResultAsDouble(12);
    label->updateResultText();
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(digitRun(*label).attributes.font, ThemeManager::boldAmountFont(40, false));
    EXPECT_EQ(digitRun(*label).attributes.foregroundColor, ThemeManager::accentColor());
    // Before any layout the sign has the theme's fixed offset; the offset computed from the text's
    // length comes with the layout pass.
    EXPECT_EQ(signRun(*label).attributes.baselineOffset, ThemeManager::amountSymbolAttributeValue());
    // Without currency rounding the sign does not show.
    settings->setIsCurrencyRoundingEnabled(false);
    label->updateResultText();
    EXPECT_EQ(label->attributedText()->string().find('$'), std::string::npos);
}

TEST_F(LabelTest, ListRowAmountsKeepTheirSizeBesideTheSignOnEveryDevice) {
    // The theme's per-device font change fits the converter's amount, not a list row's.
    struct Case {
        const char* device;
        double sign, laidOutSign;
    };
    // A scale factor of 1 keeps the point sizes below exact.
    settings->setFontScaleFactor(1);
    for (Case c : {Case{"iPhone SE (1st generation)", 16, 20}, Case{"iPhone 14", 16, 20},
                   Case{"iPad Pro (12.9-inch)", 18, 22}}) {
        SCOPED_TRACE(c.device);
        device::setCurrent(*device::profileMatching(c.device));
        auto label = ui::make<HKLabelWithShrinkingText>(Rect{0, 0, 130, 40});
        label->setSmallFontMode(true);
        label->setOutputCurrencyCode(std::string("USD"));
        label->setResultAsDouble(42.5);
        label->updateResultText();
        // The digits stay at 17 after the update and grow to 21 in layout on each of the three
        // devices; only the sign differs.
        EXPECT_DOUBLE_EQ(digitRun(*label).attributes.font->pointSize, 17);
        // The sign comes out one point above the table's value: 16 + 1 = 17 on the phones and 18 +
        // 1 = 19 on the pad.
        EXPECT_DOUBLE_EQ(signRun(*label).attributes.font->pointSize, c.sign + 1);
        label->layoutIfNeeded();
        const auto digits = *digitRun(*label).attributes.font;
        EXPECT_DOUBLE_EQ(digits.pointSize, 21);
        EXPECT_EQ(digits.weight, ThemeManager::boldAmountFont(20, false).weight);
        EXPECT_DOUBLE_EQ(signRun(*label).attributes.font->pointSize, c.laidOutSign + 1);
    }
}

TEST_F(LabelTest, TextInsetsGrowTheFittingSizeAndMoveTheText) {
    auto label = ui::make<HKLabelWithTextInsets>(Rect{0, 0, 120, 40});
    label->setText("WWW");
    // Measured before any inset is set, as the base for the sums below: 50 + 2 = 52 more in width
    // and 4 + 6 = 10 more in height.
    const graphics::Size plain = label->intrinsicContentSize();
    label->setLeftTextInset(50);
    label->setTopTextInset(4);
    label->setBottomTextInset(6);
    label->setRightTextInset(2);
    EXPECT_EQ(label->intrinsicContentSize(), (graphics::Size{plain.width + 52, plain.height + 10}));
    EXPECT_EQ(label->sizeThatFits({500, 500}), (graphics::Size{plain.width + 52, plain.height + 10}));

    // A white background makes dark pixels mean ink.
    label->setBackgroundColor(Color{1, 1, 1, 1});
    graphics::Image image = ui::Renderer::snapshot(*label, 1);
    // The split at x 50 is the left inset, so ink to its left would mean that the inset widened
    // the label without moving the text.
    bool inkLeft = false, inkRight = false;
    for (double y = 0; y < 40; ++y)
        for (double x = 0; x < 120; ++x) {
            bool ink = pixelAt(image, x, y).red < 128;
            (x < 50 ? inkLeft : inkRight) |= ink;
        }
    EXPECT_FALSE(inkLeft);
    EXPECT_TRUE(inkRight);
}

TEST_F(LabelTest, GlowingLabelGlowsGreenAroundItsText) {
    auto label = ui::make<HKGlowingLabel>(Rect{0, 0, 160, 80});
    EXPECT_EQ(label->blurColor(), (Color{104.0 / 255, 248.0 / 255, 0, 0.7}));
    EXPECT_EQ(label->glowSize(), 25);
    label->setGlowSize(10);
    label->setText("8");
    label->setTextAlignment(graphics::TextAlignment::center);
    label->setFont(graphics::Font::systemFont(40, graphics::FontWeight::bold));
    label->setTextColor(Color{1, 1, 1, 1});
    // White text on black has equal green and blue, so a surplus of green can only come from the
    // glow.
    label->setBackgroundColor(Color{0, 0, 0, 1});
    graphics::Image image = ui::Renderer::snapshot(*label, 2);
    // Just beside the glyph (about 67...92 points across), where no ink is, the glow shows green.
    Pixel beside = pixelAt(image, 94, 40);
    EXPECT_GT(beside.green, 20);
    EXPECT_GT(beside.green, 2 * beside.blue);
    // The corner lies far outside a glow of 10 points and must stay dark, which rules out a glow
    // that floods the whole label.
    EXPECT_LT(pixelAt(image, 2, 2).green, 10);
}

TEST_F(LabelTest, BorderViewPlacesItsStripsAndRecoloursForTheTheme) {
    auto view = ui::make<KTBorderView>(Rect{0, 0, 200, 60});
    EXPECT_EQ(view->topBorderLayer()->frame(), (Rect{0, 0, 200, 1}));
    EXPECT_EQ(view->bottomBorderLayer()->frame(), (Rect{0, 59, 200, 1}));
    EXPECT_EQ(view->borderColor(), ThemeManager::elevatedBackgroundColor());
    // The setters place the strips at once, with no layout pass. A margin of 10 on both sides
    // leaves 200 - 20 = 180, and a thickness of 2 puts the lower strip at 60 - 2 = 58.
    view->setMargin(10);
    view->setThickness(2);
    EXPECT_EQ(view->topBorderLayer()->frame(), (Rect{10, 0, 180, 2}));
    EXPECT_EQ(view->bottomBorderLayer()->frame(), (Rect{10, 58, 180, 2}));
    view->setBottomBorder(false);
    EXPECT_TRUE(view->bottomBorderLayer()->isHidden());

    EXPECT_EQ(view->layer().shadowOpacity(), 0); // never set: the layer's own
    view->setEnableShadow(true);
    EXPECT_EQ(view->layer().shadowOpacity(), 0.01);

    const Color red{1, 0, 0, 1};
    settings.useLightTheme(true);
    // The colour passed in goes to the strips, while the background follows the theme: white in
    // the light one, the dark base colour in the dark one.
    view->updateColors(red);
    EXPECT_EQ(view->backgroundColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(view->topBorderLayer()->backgroundColor(), red);
    EXPECT_EQ(view->borderColor(), red);
    settings.useLightTheme(false);
    view->updateColors(red);
    EXPECT_EQ(view->backgroundColor(), ThemeManager::darkBaseColor());
    // Turning transparent takes effect without another updateColors. It clears the background and
    // puts the theme's border colour back in place of the red, but leaves the strips showing.
    view->setTransparent(true);
    EXPECT_EQ(view->backgroundColor(), (Color{0, 0, 0, 0}));
    EXPECT_EQ(view->borderColor(), ThemeManager::elevatedBackgroundColor());
    EXPECT_FALSE(view->topBorderLayer()->isHidden());
}

TEST_F(LabelTest, GradientLayerLiesBehindTheContentOverTheBounds) {
    auto view = ui::make<KTGradientView>(Rect{30, 200, 100, 50});
    // Content is added before the gradient, so finding the gradient at the front of the list,
    // which is the back of the drawing order, shows that it goes underneath.
    view->layer().addSublayer(std::make_shared<ui::Layer>());
    view->setGradientColors({Color{1, 0, 0, 1}, Color{0, 0, 1, 1}});
    view->updateGradientColors();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layer().sublayers().front(), view->gradientBGLayer());
    // The layer takes the view's bounds and not its frame: the origin is 0, 0 although the view
    // stands at 30, 200.
    EXPECT_EQ(view->gradientBGLayer()->frame(), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(view->gradientBGLayer()->colors().size(), 2u);
}

TEST_F(LabelTest, AmountTextStylesPadsOrDropsTheCatalogSign) {
    AmountStyle style;
    style.font = graphics::Font::systemFont(30);
    style.symbolFont = graphics::Font::systemFont(12);
    style.color = Color{0, 0, 1, 1};
    style.symbolBaselineOffset = 7;
    const auto formatter = amountNumberFormatter(true);
    EXPECT_EQ(attributedAmount(style, 1234.5, "USD", formatter).string(), "$1,234.5");
    style.symbolPadded = true;
    const graphics::AttributedString padded = attributedAmount(style, 1234.5, "USD", formatter);
    EXPECT_EQ(padded.string(), " $ 1,234.5");
    EXPECT_EQ(padded.attributesAt(0).font, style.symbolFont); // the blanks carry the sign's attributes
    EXPECT_EQ(padded.attributesAt(1).baselineOffset, 7);
    // The text starts with blank, sign, blank, so the amount begins at index 3 and index 4 is its
    // comma.
    EXPECT_EQ(padded.attributesAt(4).font, style.font);
    EXPECT_EQ(formatter->currencySymbol(), "$"); // the caller's formatter is left as it was

    style.plain = true;
    // Plain drops the sign and the grouping comma, and it wins over the padding that is still
    // switched on.
    EXPECT_EQ(attributedAmount(style, 1234.5, "USD", formatter).string(), "1234.5");
    style.plain = false;
    style.showsSymbol = false;
    // A null formatter is accepted; the comma stays, as only the sign was turned off.
    EXPECT_EQ(attributedAmount(style, 1234.5, "USD", nullptr).string(), "1,234.5");
}
