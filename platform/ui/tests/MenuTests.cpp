// Menus over their window: where the rows go, what touches do while one is open, and how it looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/MenuLayout.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Pixels.hpp"

using namespace ui;

namespace {

// The title doubles as the identifier, so a test can find a row by either one with the same
// string. The defaults, no attributes and an empty handler, suit layout tests, where no action is
// run.
Action action(std::string title, unsigned attributes = Action::none,
              std::function<void(const Action&)> handler = {}) {
    Action a;
    // The identifier is copied before the title is moved out on the next line; the other way round
    // it would be read from a moved-from string.
    a.identifier = title;
    a.title = std::move(title);
    a.attributes = attributes;
    a.handler = std::move(handler);
    return a;
}

// No menu title and no submenu, so the layout is just three 44 point rows: 132 points high, the
// figure the frames below are worked out from.
Menu threeRows() {
    return Menu{"", {}, "", 0, {action("Copy"), action("Paste"), action("Delete")}};
}

std::vector<std::string> texts(const MenuLayout& layout) {
    std::vector<std::string> out;
    for (const auto& row : layout.rows)
        out.push_back(row.text);
    return out;
}

// A button sits near the lower right corner of a 400 by 800 window, over a tappable background.
// Handlers write to picked and the background's recognizer to backgroundTaps, so a test can tell
// whether the menu or the view under it got a touch. The virtual clock is declared first, so it is
// built before the window and outlives it.
struct MenuTest : uitest::PhoneTest {
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    std::vector<std::string> picked;
    int backgroundTaps = 0;
    std::shared_ptr<Button> button = make<Button>(Rect{300, 700, 60, 44});

    void SetUp() override {
        uitest::PhoneTest::SetUp();
        window->setWindowSafeAreaInsets({});
        window->setRootViewController(std::make_shared<ViewController>());
        window->makeKeyAndVisible();
        auto background = make<View>(window->bounds());
        background->addGestureRecognizer(
            std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++backgroundTaps; }));
        window->addSubview(background);
        auto pick = [&](const Action& a) { picked.push_back(a.title); };
        // Paste is disabled yet has the same handler, so picked would show it if a tap on that row
        // ran it.
        button->setMenu(Menu{"",
                             {},
                             "",
                             0,
                             {action("Copy", Action::none, pick), action("Paste", Action::disabled, pick),
                              action("Delete", Action::destructive, pick)}});
        button->setShowsMenuAsPrimaryAction(true);
        window->addSubview(button);
    }
    // Opens by a tap on the button, so the menu must be closed when this is called. The assertion
    // returns from this helper alone, not from the test that called it.
    void open() {
        window->tap(button->frame().center());
        ASSERT_TRUE(window->menuLayout());
    }
    // Needs an open menu, since the layout is read without a check. An unknown title records a
    // failure and gives a default point, because a fatal assertion cannot be used in a function
    // that returns a value.
    Point rowCentre(const std::string& title) {
        const auto layout = window->menuLayout();
        for (const auto& row : layout->rows)
            if (row.text == title) return row.frame.center();
        ADD_FAILURE() << "no row " << title;
        return {};
    }
};

} // namespace

// Menus are 250 wide and stand 8 points off the source. Below: 100 + 44 + 8 = 152. Along the
// trailing edge: 330 + 44 - 250 = 124. Above: 700 - 8 - 132 = 560. Kept inside on the right: 392 -
// 250 = 142. In the short area neither side holds 132 points, so the menu goes to the roomier side
// and is pushed against that end of the area, over its source: 208 - 132 = 76, or 8 at the top.
TEST(MenuLayout, SitsNextToItsSourceInsideTheArea) {
    const Rect window{8, 8, 384, 784}, short_{8, 8, 384, 200};
    struct Case {
        const char* name;
        Rect source, area;
        MenuLayout::Side side;
        Point origin;
    } cases[] = {
        {"below, along the leading edge", {20, 100, 44, 44}, window, MenuLayout::Side::below, {20, 152}},
        {"right half: along the trailing edge",
         {330, 100, 44, 44},
         window,
         MenuLayout::Side::below,
         {124, 152}},
        {"no room below: above", {20, 700, 44, 44}, window, MenuLayout::Side::above, {20, 560}},
        {"kept inside on the left", {-30, 100, 44, 44}, window, MenuLayout::Side::below, {8, 152}},
        {"kept inside on the right", {200, 100, 250, 44}, window, MenuLayout::Side::below, {142, 152}},
        {"room on neither side: more below", {20, 80, 44, 44}, short_, MenuLayout::Side::below, {20, 76}},
        {"room on neither side: more above", {20, 110, 44, 44}, short_, MenuLayout::Side::above, {20, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layout = MenuLayout::make(threeRows(), c.source, c.area);
        EXPECT_EQ(layout.side, c.side);
        EXPECT_EQ(layout.frame, (Rect{c.origin, Size{250, 132}}));
        ASSERT_EQ(layout.rows.size(), 3u);
        EXPECT_EQ(layout.rows[1].frame, (Rect{c.origin.x, c.origin.y + 44, 250, 44}));
    }
    // A narrow area narrows the menu; a short one leaves out the rows that do not fit.
    EXPECT_EQ(MenuLayout::make(threeRows(), {10, 10, 20, 20}, {0, 0, 200, 400}).frame.width(), 200);
    // Two rows take 88 of the 100 points and a third would need 132, so Delete is left out whole
    // and the frame shrinks to the rows kept.
    auto cut = MenuLayout::make(threeRows(), {10, 0, 20, 0}, {0, 0, 300, 100});
    EXPECT_EQ(texts(cut), (std::vector<std::string>{"Copy", "Paste"}));
    EXPECT_EQ(cut.frame.height(), 88);
}

TEST(MenuLayout, GroupsSubmenusUnderTheirTitlesAndSkipsHiddenActions) {
    Action copy = action("Copy");
    copy.state = Action::State::on;
    Menu more{"More", {}, "", Menu::displayInline, {action("Share"), action("Delete", Action::destructive)}};
    Menu menu{"Currency",
              {},
              "",
              0,
              {copy, action("Secret", Action::hidden), more, action("Paste", Action::disabled)}};
    auto layout = MenuLayout::make(menu, {0, 0, 10, 10}, {0, 0, 400, 800});
    EXPECT_EQ(texts(layout),
              (std::vector<std::string>{"Currency", "Copy", "More", "Share", "Delete", "Paste"}));
    // Titles take 30 points, action rows 44 and the gaps around the inline submenu 8; the hidden
    // action adds nothing.
    EXPECT_EQ(layout.frame.height(), 30 + 44 + 8 + 30 + 44 + 44 + 8 + 44);
    ASSERT_EQ(layout.gaps.size(), 2u);
    // The menu starts at 10 + 8 = 18, and the title and Copy fill 30 + 44 = 74 points before the
    // first gap.
    EXPECT_EQ(layout.gaps[0], (Rect{0, 18 + 74, 250, 8}));
    std::vector<bool> separators;
    for (const auto& row : layout.rows)
        separators.push_back(row.separatorBelow);
    // A row has no separator where a gap follows it or the menu ends: Copy, Delete and Paste.
    EXPECT_EQ(separators, (std::vector<bool>{true, false, true, true, false, false}));
    EXPECT_TRUE(layout.hasCheckMarks());
    EXPECT_FALSE(layout.rows[0].isEnabled()); // a title
    EXPECT_TRUE(layout.rows[4].isDestructive());
    EXPECT_FALSE(layout.rows[5].isEnabled());
    EXPECT_EQ(layout.rowAt(layout.rows[4].frame.center())->text, "Delete");
    EXPECT_EQ(layout.rowAt(layout.gaps[1].center()), nullptr);
}

TEST_F(MenuTest, OpensBesideItsButtonAndTakesEveryTouchWhileOpen) {
    open();
    auto layout = *window->menuLayout();
    // No room below the button: above it, along its trailing edge.
    EXPECT_EQ(layout.side, MenuLayout::Side::above);
    EXPECT_EQ(layout.frame.maxX(), 360);
    EXPECT_EQ(layout.frame.maxY(), 692);

    // A disabled row does nothing and the menu stays.
    window->tap(rowCentre("Paste"));
    EXPECT_TRUE(window->presentedMenu());
    EXPECT_TRUE(picked.empty());

    // A finger down on a row lights it; lifted there, it runs the row's action and closes.
    window->sendTouch(TouchPhase::began, rowCentre("Copy"));
    EXPECT_EQ(window->highlightedMenuRow(), 0u);
    window->sendTouch(TouchPhase::moved, rowCentre("Paste"));
    // Passing over the disabled row puts the highlight out; the touch goes on and can light a
    // later row.
    EXPECT_FALSE(window->highlightedMenuRow());
    window->sendTouch(TouchPhase::moved, rowCentre("Delete"));
    EXPECT_EQ(window->highlightedMenuRow(), 2u);
    window->sendTouch(TouchPhase::ended, rowCentre("Delete"));
    // The row under the lifted finger counts, not Copy, where the touch began.
    EXPECT_EQ(picked, std::vector<std::string>{"Delete"});
    EXPECT_FALSE(window->presentedMenu());

    // A tap outside only closes it: the views below never see it.
    open();
    window->tap({40, 40});
    EXPECT_FALSE(window->presentedMenu());
    EXPECT_EQ(backgroundTaps, 0);
    // The same tap with the menu closed does reach the background, which shows that the first one
    // was held back by the menu.
    window->tap({40, 40});
    EXPECT_EQ(backgroundTaps, 1);

    // Scripted sessions tap rows by their actions' identifiers; titles still pick actions.
    open();
    // A picked row closes the menu, so it is opened anew for the next way of picking.
    EXPECT_TRUE(window->tapAccessibilityIdentifier("Copy"));
    open();
    EXPECT_EQ(window->accessibleTexts().back(), "Delete");
    EXPECT_TRUE(window->performMenuAction("Delete"));
    // The first Delete is from the drag above: picked gathers over the whole test.
    EXPECT_EQ(picked, (std::vector<std::string>{"Delete", "Copy", "Delete"}));
}

TEST_F(MenuTest, PointerOverTheMenuIsTheSystemPointer) {
    struct Shaped : PointerInteractionDelegate {
        bool respondsTo(Op op) const override { return answeredBy<Shaped>().contains(op); }
        std::optional<PointerStyle> pointerInteractionStyleFor(PointerInteraction&,
                                                               const PointerRegion&) override {
            return PointerStyle{Path::roundedRect(Rect{0, 0, 10, 10}, 2)};
        }
    };
    auto delegate = std::make_shared<Shaped>();
    // Index 1 is the background, added after the root controller's view and before the button.
    window->subviews().at(1)->addInteraction(std::make_shared<PointerInteraction>(delegate));
    EXPECT_TRUE(window->pointerStyleAt({200, 600}));
    open();
    // The menu spans x 110 to 360 and y 560 to 692, so this point is now on it, while {40, 40} is
    // still over the background.
    EXPECT_FALSE(window->pointerStyleAt({200, 600}));
    EXPECT_TRUE(window->pointerStyleAt({40, 40}));
}

TEST_F(MenuTest, DrawsAMaterialCardInItsSourcesStyleWithDestructiveRowsRed) {
    for (auto style : {UserInterfaceStyle::light, UserInterfaceStyle::dark}) {
        const bool dark = style == UserInterfaceStyle::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        // The look of the view it opens from, whatever the window's.
        button->setOverrideUserInterfaceStyle(style);
        window->setBackgroundColor(dark ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1});
        open();
        auto layout = *window->menuLayout();
        // At scale 1 a point is a pixel, so layout coordinates index the image directly.
        auto image = Renderer::render(*window, 1);
        // Inside the card, right of the titles: the material.
        auto card = uitest::pixel(image, int(layout.frame.maxX()) - 30, int(layout.rows[0].frame.midY()));
        if (dark)
            EXPECT_LT(card.r, 60);
        else
            EXPECT_GT(card.r, 220);
        // Title pixels: red in the destructive row only; the others in the label colour.
        auto inks = [&](const MenuLayout::Row& row) {
            int red = 0, label = 0;
            for (int y = int(row.frame.minY()) + 4; y < int(row.frame.maxY()) - 4; ++y)
                for (int x = int(row.frame.minX()) + 10; x < int(row.frame.minX()) + 120; ++x) {
                    auto p = uitest::pixel(image, x, y);
                    // The red and label conditions cannot both hold for one pixel, and blended
                    // edge pixels that meet neither are not counted. A comparison adds 0 or 1.
                    red += p.r > 180 && p.g < 110 && p.b < 110;
                    label +=
                        dark ? (p.r > 200 && p.g > 200 && p.b > 200) : (p.r < 70 && p.g < 70 && p.b < 70);
                }
            return std::pair{red, label};
        };
        EXPECT_EQ(inks(layout.rows[0]).first, 0);
        EXPECT_GT(inks(layout.rows[0]).second, 20);
        EXPECT_GT(inks(layout.rows[2]).first, 20);
        EXPECT_EQ(inks(layout.rows[2]).second, 0);
        // The middle of the window, where nothing was opened, shows the window.
        EXPECT_EQ(uitest::pixel(image, 200, 300),
                  dark ? (uitest::Rgb{0, 0, 0}) : (uitest::Rgb{255, 255, 255}));
        // The next round's open() taps the button and needs the menu closed.
        window->dismissMenu();
    }
}
