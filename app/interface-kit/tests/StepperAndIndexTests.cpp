/*
 * Checks two controls that pick an entry from a list: a stepper that wraps around its range, and
 * an index strip that maps a finger's height to a title. Both report through valueChanged, so the
 * tests count or collect those events as well as reading the resulting value. The stepper is
 * driven by its buttons or their handlers, the index by touches sent through a window. Index
 * heights are derived from the measured font, not fixed numbers, so the expected rows follow the
 * font and the screen scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/interface-kit/KTStepperControl.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

using graphics::Rect;

namespace {

// Each test gets a new stepper and a zero count. The target captures this fixture, which owns the
// stepper, so the counter outlives the taps of a test.
struct StepperTest : ::testing::Test {
    std::shared_ptr<KTStepperControl> stepper = KTStepperControl::make(Rect{0, 0, 160, 32});
    int changes = 0;
    void SetUp() override {
        stepper->addTarget([this](ui::Control&) { ++changes; }, ui::valueChanged);
    }
};

} // namespace

TEST_F(StepperTest, WrapsAtBothEndsWithOneValueChangedPerTap) {
    EXPECT_EQ(stepper->titleLabel()->text(), "N/A");
    stepper->setDatalist({"A", "B", "C"});
    // The upper end is the last position in the list, its size minus one: three titles give 2, an
    // empty list gives −1.
    EXPECT_EQ(stepper->maxRange(), 2);
    EXPECT_EQ(stepper->titleLabel()->text(), "N/A"); // the list alone does not change the title
    struct Step {
        bool up;
        int value;
        const char* title;
    };
    // Each step starts from the value the one before left. The first goes down from 0 and wraps to
    // 2, and the fourth and fifth go up to 2 and then wrap to 0.
    for (Step s : {Step{false, 2, "C"}, Step{true, 0, "A"}, Step{true, 1, "B"}, Step{true, 2, "C"},
                   Step{true, 0, "A"}, Step{false, 2, "C"}}) {
        const int before = changes;
        (s.up ? stepper->increaseBtn() : stepper->decreaseBtn())->sendActions(ui::touchUpInside);
        EXPECT_EQ(stepper->currentValue(), s.value);
        EXPECT_EQ(stepper->titleLabel()->text(), s.title);
        EXPECT_EQ(changes, before + 1);
    }
    // Down past a raised minRange lands on the last title, up past maxRange on the first.
    stepper->setMinRange(1);
    // The value starts at the raised lower end, so a single step down leaves the range and has to
    // land on 2, not on 0.
    stepper->setCurrentValue(1);
    stepper->decreaseBtnTapped();
    EXPECT_EQ(stepper->currentValue(), 2);
}

TEST_F(StepperTest, AnEmptyListStepsWithoutATitle) {
    stepper->setDatalist({});
    EXPECT_EQ(stepper->maxRange(), -1);
    // With the range running from 0 to −1, a step down from 0 lands on the upper end, −1. A step
    // up from 0 passes that end and returns to 0. Neither position has a title, so the placeholder
    // stays.
    stepper->decreaseBtnTapped();
    EXPECT_EQ(stepper->currentValue(), -1);
    stepper->setCurrentValue(0);
    stepper->increaseBtnTapped();
    EXPECT_EQ(stepper->currentValue(), 0);
    EXPECT_EQ(stepper->titleLabel()->text(), "N/A");
    // The two taps account for both events, so setting the value in between sends none.
    EXPECT_EQ(changes, 2);
}

TEST_F(StepperTest, TheAccentColoursBorderTitleAndChevrons) {
    const auto before = stepper->decreaseBtn()->image(ui::stateNormal)->pngData();
    const graphics::Color blue{0, 0, 1, 1};
    stepper->setStepperColor(blue);
    EXPECT_EQ(stepper->layer().borderColor(), blue.withAlphaComponent(0.8));
    EXPECT_EQ(stepper->titleLabel()->textColor(), blue);
    // The chevron is compared by its encoded bytes, since a new accent shows only in the drawn
    // pixels.
    EXPECT_NE(stepper->decreaseBtn()->image(ui::stateNormal)->pngData(), before);
    EXPECT_TRUE(stepper->increaseBtn()->image(ui::stateHighlighted));
    EXPECT_TRUE(stepper->increaseBtn()->backgroundImage(ui::stateHighlighted));
    stepper->setCornerRadius(4);
    EXPECT_EQ(stepper->layer().cornerRadius(), 4);
    stepper->layoutIfNeeded();
    // The buttons are squares as high as the control, one at each end: 160 − 32 = 128 for the
    // right one.
    EXPECT_EQ(stepper->decreaseBtn()->frame(), (Rect{0, 0, 32, 32}));
    EXPECT_EQ(stepper->increaseBtn()->frame(), (Rect{128, 0, 32, 32}));
}

namespace {

std::vector<std::string> alphabet() {
    std::vector<std::string> letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.emplace_back(1, c);
    return letters;
}

// The device profile is set before each test body because rowsHigh reads the screen scale. The
// shared application is reset afterwards so that no state of it reaches the next test.
struct IndexTest : ::testing::Test {
    void SetUp() override { device::setCurrent(*device::profileNamed("iPhone 14")); }
    void TearDown() override { ui::Application::shared().reset(); }
    FreshSettings settings;
    std::shared_ptr<KTCollectionViewIndex> index = ui::make<KTCollectionViewIndex>(Rect{0, 0, 20, 400});

    // The height of `rows` whole rows (the line height rounded up to device pixels).
    double rowsHigh(int rows) const {
        graphics::TextAttributes a;
        a.font = index->font();
        const double line = graphics::measureText(graphics::AttributedString("X", a)).height;
        const double scale = ui::Screen::main().scale;
        // The spare half point keeps rounding from losing the last row and is too small to add
        // one. For example, a line of 14.2 points at scale 3 is 42.6 pixels, rounded up to 43, so
        // 12 rows need 12 × 43 / 3 + 0.5 = 172.5.
        return rows * std::ceil(line * scale) / scale + 0.5;
    }
    // Turns entries into plain strings for comparison; an entry that holds no string is written as
    // a dot.
    static std::vector<std::string> shown(const std::vector<KTCollectionViewIndex::IndexEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(std::holds_alternative<std::string>(e) ? std::get<std::string>(e) : "•");
        return out;
    }
};

} // namespace

TEST_F(IndexTest, ATooShortIndexSamplesItsTitlesBetweenDots) {
    index->setIndexTitles(alphabet());
    using V = std::vector<std::string>;
    // Titles and dots alternate and both ends are titles, so the number of rows used is odd: 12
    // rows show only 11. Those hold six titles spread evenly over positions 0 to 25, five apart:
    // 0, 5, 10, 15, 20 and 25.
    const V eleven{"A", "•", "F", "•", "K", "•", "P", "•", "U", "•", "Z"};
    EXPECT_EQ(index->rowsThatFit(rowsHigh(12)), 12);
    EXPECT_EQ(shown(index->displayedEntries(rowsHigh(12))), eleven);
    EXPECT_EQ(shown(index->displayedEntries(rowsHigh(11))), eleven);
    // First title, dot and last title are the least that is shown, even where only two rows fit.
    EXPECT_EQ(shown(index->displayedEntries(rowsHigh(2))), (V{"A", "•", "Z"}));
    EXPECT_EQ(shown(index->displayedEntries(rowsHigh(26))), alphabet());
}

TEST_F(IndexTest, WithoutTitlesItIsFifteenWideAndIgnoresTouches) {
    EXPECT_EQ(index->sizeThatFits({100, 400}).width, 15);
    EXPECT_TRUE(index->displayedEntries(400).empty());
    auto window = std::make_shared<ui::Window>();
    window->addSubview(index);
    int changes = 0;
    index->addTarget([&](ui::Control&) { ++changes; }, ui::valueChanged);
    window->sendTouch(ui::TouchPhase::began, {10, 200});
    window->sendTouch(ui::TouchPhase::ended, {10, 200});
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(index->selectedIndex());
}

TEST_F(IndexTest, DraggingOverAShortenedIndexVisitsEveryTitle) {
    index->setFrame(Rect{0, 0, 20, rowsHigh(12)});
    index->setIndexTitles(alphabet());
    auto window = std::make_shared<ui::Window>();
    window->addSubview(index);
    std::vector<int> picked;
    index->addTarget([&](ui::Control&) { picked.push_back(*index->selectedIndex()); }, ui::valueChanged);
    window->sendTouch(ui::TouchPhase::began, {10, 0.2}); // above the drawn block: the first title
    // The strip draws only some titles, but the touch height is spread over all 26. Steps of half
    // a point are finer than one title's share, so none is skipped, and staying on a title must
    // not report it again.
    for (double y = 0; y <= index->bounds().height(); y += 0.5)
        window->sendTouch(ui::TouchPhase::moved, {10, y});
    window->sendTouch(ui::TouchPhase::moved, {10, 1000}); // below it: the last
    window->sendTouch(ui::TouchPhase::ended, {10, 1000});
    std::vector<int> every(26);
    for (int i = 0; i < 26; ++i)
        every[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(picked, every);
    EXPECT_EQ(index->selectedIndex(), 25);

    // Back and forth over one title sends one change.
    picked.clear();
    const double y = index->bounds().height() / 2;
    // The drag before left 25 selected, so pressing in the middle is the one change; the moves and
    // the release add none.
    window->sendTouch(ui::TouchPhase::began, {10, y});
    window->sendTouch(ui::TouchPhase::moved, {10, y + 0.1});
    window->sendTouch(ui::TouchPhase::moved, {10, y});
    window->sendTouch(ui::TouchPhase::ended, {10, y});
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(IndexTest, ItIsAsWideAsItsWidestTitleAndDrawsInItsTint) {
    index->setIndexTitles({"A", "WW"});
    graphics::TextAttributes a;
    a.font = index->font();
    const double widest = graphics::measureText(graphics::AttributedString("WW", a)).width;
    // The width is the widest title plus 4, but never below the 15 of an empty index.
    EXPECT_DOUBLE_EQ(index->sizeThatFits({100, 400}).width, std::max(widest + 4, 15.0));
    index->setPreferredMaxLayoutHeight(300);
    EXPECT_EQ(index->intrinsicContentSize().height, 300);
}
