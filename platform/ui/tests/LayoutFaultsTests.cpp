/*
 * Checks which layout faults a sweep over a window reports. Each case builds a few views under a
 * fresh root, `faults` runs the sweep and turns its findings into text, and the whole list is
 * compared with the expected one. A fault too many therefore fails a case just as a missing one
 * does, and the cases that expect nothing guard against false alarms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutFaults.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

// Makes a label with a fixed frame, so the text has to fit the room given and no layout resizes
// it. Zero `lines` means no limit on their number.
std::shared_ptr<Label> label(const std::string& text, Rect frame, double size = 17, int lines = 1) {
    auto l = make<Label>(frame);
    l->setText(text);
    l->setFont(Font::systemFont(size));
    l->setNumberOfLines(lines);
    return l;
}

// An opaque bar across the screen.
std::shared_ptr<View> bar(Rect frame) {
    auto b = make<View>(frame);
    // Full alpha makes the bar hide what lies under it. The identifier set next is the name that
    // the fault's text uses.
    b->setBackgroundColor(graphics::Color{1, 1, 1, 1});
    b->setAccessibilityIdentifier("SearchBar");
    return b;
}

// What the sweep reads of a window holding `build`'s views.
std::vector<std::string> faults(const std::function<void(View& root)>& build) {
    // The window stays alive until the sweep is done. The builders' own pointers are gone by then,
    // so what it reads is what the view tree holds.
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto root = make<View>(Rect{0, 0, 320, 480});
    window->addSubview(root);
    build(*root);
    std::vector<std::string> out;
    for (const auto& f : layoutFaults(*window))
        out.push_back(f.description());
    return out;
}

} // namespace

// Each screen fault the sweep names, and the look-alikes that are none.
TEST(LayoutFaults, NameTextsCutShortCutOffOrCoveredAndNothingElse) {
    using Faults = std::vector<std::string>;
    // `what` is printed when the case fails, since the lists alone would not tell which one it
    // was.
    struct Case {
        const char* what;
        std::function<void(View&)> build;
        Faults expected;
    };
    const std::vector<Case> cases{
        {"a line too long for its label",
         [](View& r) {
             r.addSubview(label("Disable Currency Rounding", {10, 10, 90, 30}));
         },
         {"cut short: Disable Currency Rounding"}},
        {"a line shrinking within its minimum scale",
         [](View& r) {
             // The text may shrink to 0.7 of its size, 17 * 0.7 = 11.9 points, and at that size it
             // fits into 170.
             auto l = label("Disable Currency Rounding", {10, 10, 170, 30});
             l->setAdjustsFontSizeToFitWidth(true);
             l->setMinimumScaleFactor(0.7);
             r.addSubview(l);
         },
         {}},
        {"several lines wrapping into a label tall enough",
         [](View& r) {
             r.addSubview(label("Server Error - Couldn't connect to server (Failed to connect)",
                                {10, 10, 150, 120}, 15, 0));
         },
         {}},
        {"several lines in a label too short for them",
         [](View& r) {
             // The text may wrap, but a height of 20 has room for only one line of 15 points.
             r.addSubview(label("Couldn't connect to the server", {10, 10, 90, 20}, 15, 0));
         },
         {"cut short: Couldn't connect to the server"}},
        // A figure's line spacing reaches past a tight label while its glyphs stay inside.
        {"a large figure whose ink fits",
         [](View& r) {
             r.addSubview(label("0.00", {10, 10, 120, 44}, 40));
         },
         {}},
        {"a text under the edge of a view that clips",
         [](View& r) {
             // The label runs from 12 to 32 in a box 20 high, so the lower 12 of its 20 points are
             // clipped.
             auto box = make<View>(Rect{0, 0, 100, 20});
             box->setClipsToBounds(true);
             box->addSubview(label("Done", {10, 12, 60, 20}));
             r.addSubview(box);
         },
         {"cut off: Done"}},
        {"a text scrolled out of a scroll view",
         [](View& r) {
             // The label lies at 300, below the visible 100 but within the content height of 400,
             // so scrolling can reach it.
             auto scroll = make<ScrollView>(Rect{0, 0, 320, 100});
             scroll->setContentSize({320, 400});
             scroll->addSubview(label("Further down", {10, 300, 150, 30}));
             r.addSubview(scroll);
         },
         {}},
        {"a button over a sibling's text",
         [](View& r) {
             // The button spans 270 to 310 across and 390 to 430 down, which covers the label
             // whole, and being added later it is on top.
             r.addSubview(label("Å", {280, 400, 30, 30}));
             auto button = make<Button>(Rect{270, 390, 40, 40});
             button->setAccessibilityIdentifier("ExpandButton");
             r.addSubview(button);
         },
         {"overlap: ExpandButton over Å"}},
        {"a button over a corner of a picture",
         [](View& r) {
             auto flag = make<ImageView>(Rect{16, 14, 48, 32});
             // Stretched over its whole frame, the picture reaches the corner that the button
             // covers, 12 wide and 14 high. Neither view has an identifier, so the fault describes
             // them by kind.
             flag->setContentMode(ContentMode::scaleToFill);
             flag->setImage(graphics::Image::systemImage("arrow.up"));
             r.addSubview(flag);
             r.addSubview(make<Button>(Rect{52, 0, 28, 28}));
         },
         {"overlap: a button over a picture"}},
        {"an expression giving up its head on purpose",
         [](View& r) {
             auto l = label("123,456,789 + 123,456,789 + 123,456,789", {10, 10, 120, 30});
             // The expression is too long for 120, but cutting at the head is an explicit choice
             // and is not reported.
             l->setLineBreakMode(graphics::LineBreakMode::byTruncatingHead);
             r.addSubview(l);
         },
         {}},
        {"a row's text under a bar drawn later",
         [](View& r) {
             // The label and the bar have different parents, so the sweep has to compare across
             // branches of the tree. The bar covers 40 to 90 and the label 50 to 80.
             auto list = make<View>(Rect{0, 0, 320, 480});
             list->addSubview(label("Bangladesh - BDT", {16, 50, 200, 30}));
             r.addSubview(list);
             r.addSubview(bar({0, 40, 320, 50}));
         },
         {"hidden: Bangladesh - BDT under SearchBar"}},
        {"a row under a bar that scrolling brings out",
         [](View& r) {
             auto scroll = make<ScrollView>(Rect{0, 0, 320, 480});
             // Content of 1000 in a height of 480 lets the row scroll clear of the bar, unlike the
             // fixed list in the case before.
             scroll->setContentSize({320, 1000});
             scroll->addSubview(label("Bangladesh - BDT", {16, 300, 200, 30}));
             r.addSubview(scroll);
             r.addSubview(bar({0, 280, 320, 50}));
         },
         {}},
        {"a button whose touch a clear view above takes",
         [](View& r) {
             auto button = make<Button>(Rect{20, 100, 120, 44});
             button->setTitle("Dismiss", stateNormal);
             r.addSubview(button);
             // Without a background the cover leaves the title readable, but it spans 80 to 180
             // and takes the touches meant for the button at 100 to 144.
             auto cover = make<View>(Rect{0, 80, 320, 100});
             cover->setAccessibilityIdentifier("Cover");
             r.addSubview(cover);
         },
         {"out of reach: Dismiss under Cover"}},
        {"a symbol the platform cannot draw",
         [](View& r) {
             auto picture = make<ImageView>(Rect{10, 10, 32, 32});
             picture->setImage(graphics::Image::systemImage("no.such.symbol"));
             r.addSubview(picture);
         },
         {"no drawing: no.such.symbol"}},
        {"a button beside a small picture fitted into a wide view",
         [](View& r) {
             auto arrow = make<ImageView>(Rect{10, 200, 300, 18});
             // Fitted into a height of 18, the arrow is drawn small around x = 160. The button at
             // 290 overlaps the view's frame, which ends at 310, but not the drawing.
             arrow->setContentMode(ContentMode::scaleAspectFit);
             arrow->setImage(graphics::Image::systemImage("arrow.down"));
             r.addSubview(arrow);
             r.addSubview(make<Button>(Rect{290, 195, 28, 28}));
         },
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faults(c.build), c.expected) << c.what;
}
