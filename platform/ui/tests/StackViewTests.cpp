/*
 * Checks how stack views share out their length, and that a label's new text also resizes the
 * stacks around it. The plain case pins exact frames for two views. The larger case builds a board
 * of nested stacks, lays it out, swaps its content and compares the rectangle of each visible view
 * with a board built with that content from the start, so the expected sizes need no font metrics.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Label.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

// Two views share 300 points less one gap of 10, so each gets 145 and the second starts at 145 +
// 10 = 155. Their own widths of 50 and 70 play no part. Once the second is hidden its gap goes
// too, and the first takes all 300.
TEST(StackView, FillsEquallyAndSkipsHiddenItems) {
    auto window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    auto root = make<View>(Rect{0, 0, 400, 800});
    window->addSubview(root);
    auto stack = make<StackView>();
    stack->setFrame(Rect{0, 0, 300, 40});
    root->addSubview(stack);
    stack->setSpacing(10);
    auto a = make<View>(Rect{0, 0, 50, 20}), b = make<View>(Rect{0, 0, 70, 20});
    stack->addArrangedSubview(a);
    stack->addArrangedSubview(b);
    stack->setDistribution(StackView::Distribution::fillEqually);
    window->layoutIfNeeded();
    EXPECT_EQ(a->frame(), (Rect{0, 0, 145, 40}));
    EXPECT_EQ(b->frame(), (Rect{155, 0, 145, 40}));
    b->setHidden(true);
    window->layoutIfNeeded();
    EXPECT_EQ(a->frame(), (Rect{0, 0, 300, 40}));
}

namespace {

// A board of three columns (a caption over a number) in a row of equal widths, under a note of
// several lines, the row placed by constraints as the rate-history screen places its figures.
struct Board {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 568});
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 320, 568});
    // Both lists run in column order, High, Current, Low; show() relies on that when it fills the
    // numbers by index and hides the third caption.
    std::vector<std::shared_ptr<Label>> captions, numbers;
    std::shared_ptr<Label> note = make<Label>();

    struct Content {
        // show() reads one entry for each number label, so a replacement list needs at least
        // three.
        std::vector<std::string> numbers{"", "", ""};
        std::string note = "Loading";
        bool captionShown = true;
    };
    explicit Board(const Content& c) {
        window->addSubview(root);
        std::vector<std::shared_ptr<View>> columns;
        for (const char* caption : {"High", "Current", "Low"}) {
            auto title = make<Label>(), number = make<Label>();
            title->setText(caption);
            title->setFont(Font::systemFont(12));
            number->setFont(Font::systemFont(18));
            auto column = make<StackView>(std::vector<std::shared_ptr<View>>{title, number});
            column->setAxis(StackView::Axis::vertical);
            column->setSpacing(2);
            captions.push_back(title);
            numbers.push_back(number);
            columns.push_back(column);
        }
        auto row = make<StackView>(columns);
        row->setDistribution(StackView::Distribution::fillEqually);
        row->setAlignment(StackView::Alignment::center);
        row->setSpacing(8);
        row->setTranslatesAutoresizingMaskIntoConstraints(false);
        note->setNumberOfLines(0);
        note->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(row);
        root->addSubview(note);
        // The row gets edges but no height, so its height has to come from the labels inside. The
        // note hangs from the row's bottom and so moves when the row grows or shrinks.
        LayoutConstraint::activate({row->topAnchor().constraintEqualTo(root->topAnchor(), 20),
                                    row->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
                                    row->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16),
                                    note->topAnchor().constraintEqualTo(row->bottomAnchor(), 12),
                                    note->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                    note->widthAnchor().constraintLessThanOrEqualToConstant(200)});
        show(c);
    }
    void show(const Content& c) {
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i]->setText(c.numbers[i]);
        note->setText(c.note);
        captions[2]->setHidden(!c.captionShown);
    }
    // Lays out first, then walks parents before children, leaving out a hidden view with all below
    // it. Rectangles are converted out of their parents' coordinates, so a shifted column shows in
    // its labels too. Equal trees give lists that match index by index.
    std::vector<Rect> frames() {
        window->layoutIfNeeded();
        std::vector<Rect> out;
        std::function<void(View&)> walk = [&](View& v) {
            if (v.isHidden()) return;
            out.push_back(v.convertRectTo(v.bounds(), nullptr));
            for (auto& s : v.subviews())
                walk(*s);
        };
        walk(*root);
        return out;
    }
};

} // namespace

// What a change of content lays out is what a fresh layout of the same tree gives: the stack of a
// label that changed, and the stacks around it, take their new sizes.
TEST(StackView, ContentChangesLayOutAsAFreshTree) {
    using Content = Board::Content;
    const Content loading;
    Content loaded{{"0.9827503", "0.94", "0.9195052"}, "Loading", true};
    Content failed{{"", "N/A", ""},
                   "Server Error - Couldn't connect to server (Failed to connect to 127.0.0.1 port 9)",
                   true};
    Content shortNote{{"0.98", "0.94", "0.91"}, "Done", false};
    for (const auto& [from, to] : {std::pair{loading, loaded}, std::pair{loading, failed},
                                   std::pair{failed, shortNote}, std::pair{shortNote, failed}}) {
        Board changed(from);
        // This layout has to come before the change: without it the board would be laid out just
        // once, with the new content, and a stale size could not show up.
        changed.frames();
        changed.show(to);
        auto after = changed.frames();
        auto fresh = Board(to).frames();
        ASSERT_EQ(after.size(), fresh.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], fresh[i]) << "view " << i << " showing \"" << to.note << "\"";
        // The captions keep their line, and the long note wraps within its width.
        for (auto& caption : changed.captions)
            EXPECT_TRUE(caption->isHidden() || caption->frame().height() > 10) << caption->text();
        EXPECT_LE(changed.note->frame().width(), 200);
        // A loose label with the same text gives the height of one line. Only the server error is
        // longer than 40 characters, and it must take at least two.
        auto line = make<Label>();
        line->setText(to.note);
        if (to.note.size() > 40) {
            EXPECT_GE(changed.note->frame().height(), 2 * line->intrinsicContentSize().height);
        }
    }
}
