/*
 * Drives controls with synthetic touches and keys and checks what they report through target
 * closures, a delegate or their own state. The fixture puts an empty root controller into a 400 by
 * 800 window and makes it visible before a test body runs, and resets the shared application
 * afterwards. Touch points are window coordinates, so a control's frame and the points that should
 * hit or miss it have to be changed together.
 */
#include <gtest/gtest.h>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/SearchBar.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace ui;

namespace {

struct ControlTest : ::testing::Test {
    // Declared ahead of the window and the root, so it is constructed before them and destroyed
    // after them.
    varnel_testing::VirtualTime time;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 400, 800});
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    void SetUp() override {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The search bar test can end with its field still focused. Focus is given up before the
        // reset so that it cannot carry over into the next test.
        if (auto r = Responder::currentFirstResponder()) r->resignFirstResponder();
        Application::shared().reset();
    }
};

class SearchLog : public SearchBarDelegate {
  public:
    bool respondsTo(Op op) const override { return answeredBy<SearchLog>().contains(op); }
    void textDidChange(SearchBar&, const std::string& t) override { texts.push_back(t); }
    void searchButtonClicked(SearchBar&) override { ++searches; }
    void cancelButtonClicked(SearchBar&) override { ++cancels; }
    std::vector<std::string> texts;
    int searches = 0, cancels = 0;
};

} // namespace

TEST_F(ControlTest, ButtonsSendTheirActionsAndKeepTapsFromAncestors) {
    auto container = make<View>(Rect{0, 0, 400, 400});
    window->addSubview(container);
    int containerTaps = 0;
    container->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++containerTaps; }));
    auto button = make<Button>(Rect{10, 10, 100, 44});
    button->setTitle(std::string("Go"), stateNormal);
    std::vector<unsigned> sent;
    button->addTarget([&](Control&) { sent.push_back(touchDown); }, touchDown);
    button->addTarget([&](Control&) { sent.push_back(touchUpInside); }, touchUpInside);
    button->addTarget([&](Control&) { sent.push_back(touchUpOutside); }, touchUpOutside);
    container->addSubview(button);
    // The container sits at the window's origin, so the button covers x 10 to 110 and y 10 to 54
    // in the window too, and this point hits both views.
    window->tap(Point{50, 30});
    EXPECT_EQ(sent, (std::vector<unsigned>{touchDown, touchUpInside}));
    EXPECT_EQ(containerTaps, 0);
    sent.clear();
    window->sendTouch(TouchPhase::began, Point{50, 30});
    // The drag leaves the button but stays inside the 400 by 400 container, so the lift counts as
    // outside the button without leaving its ancestor.
    window->sendTouch(TouchPhase::moved, Point{300, 300});
    window->sendTouch(TouchPhase::ended, Point{300, 300});
    EXPECT_EQ(sent, (std::vector<unsigned>{touchDown, touchUpOutside}));
    button->setEnabled(false);
    sent.clear();
    window->tap(Point{50, 30});
    EXPECT_TRUE(sent.empty());
    window->tap(Point{300, 300});
    // The counter is not reset on the way here, so 1 also proves that the drag and the tap on the
    // disabled button added nothing.
    EXPECT_EQ(containerTaps, 1);

    // Taking a button over drops the targets of those events only.
    button->setEnabled(true);
    // Events are bit flags, so one mask names both. The touchDown closure is not in it and still
    // fires on the next tap.
    button->removeTargets(touchUpInside | touchUpOutside);
    sent.clear();
    window->tap(Point{50, 30});
    EXPECT_EQ(sent, (std::vector<unsigned>{touchDown}));

    // A menu as the primary action opens instead of the action.
    auto menuButton = make<Button>(Rect{10, 100, 100, 44});
    std::string picked;
    menuButton->setMenu(
        Menu{"", {}, "", 0, {Action{"Copy", {}, "copy", 0, Action::State::off, [&](const Action& a) {
                                        picked = a.title;
                                    }}}});
    menuButton->setShowsMenuAsPrimaryAction(true);
    container->addSubview(menuButton);
    window->tap(Point{50, 120});
    ASSERT_TRUE(window->presentedMenu());
    // The action is picked by its title "Copy", not by the lower-case "copy" beside it.
    EXPECT_TRUE(window->performMenuAction("Copy"));
    EXPECT_EQ(picked, "Copy");
    EXPECT_FALSE(window->presentedMenu());
}

TEST_F(ControlTest, SearchBarTellsItsDelegateOfTypingSearchAndCancel) {
    auto bar = make<SearchBar>();
    bar->setFrame(Rect{0, 100, 400, 56});
    bar->setShowsCancelButton(true);
    auto log = std::make_shared<SearchLog>();
    bar->setDelegate(log);
    root->view()->addSubview(bar);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("searchField"));
    window->sendKey({"e", modifierNone});
    window->sendKey({"u", modifierNone});
    window->sendKey({KeyCommand::inputReturn, modifierNone});
    // The delegate gets the whole text after a key, not the new letter, and Return adds no entry
    // here.
    EXPECT_EQ(log->texts, (std::vector<std::string>{"e", "eu"}));
    EXPECT_EQ(log->searches, 1);
    ASSERT_TRUE(window->tapAccessibilityIdentifier("searchCancel"));
    EXPECT_EQ(log->cancels, 1);
}

TEST_F(ControlTest, SegmentedControlSelectsTheTappedSegmentOnce) {
    auto segments = make<SegmentedControl>(std::vector<std::string>{"Day", "Week", "Month"});
    segments->setFrame(Rect{0, 200, 300, 32});
    segments->setSelectedSegmentIndex(0);
    int changes = 0;
    segments->addTarget([&](Control&) { ++changes; }, valueChanged);
    root->view()->addSubview(segments);
    // Three segments share 300 points, 100 apiece, so x 250 falls in the third, index 2.
    window->tap(Point{250, 210});
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    window->tap(Point{250, 210});
    // The second tap hits the segment already selected and sends nothing. The initial selection
    // was made before the target was added, so it cannot count either.
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlTest, PageControlMovesOnePageTowardsTheTap) {
    auto pages = make<PageControl>();
    pages->setNumberOfPages(3);
    pages->setFrame(Rect{0, 300, 400, 26});
    root->view()->addSubview(pages);
    // The tap is at the far right, yet the control steps from page 0 to 1 and does not jump to the
    // last page, 2.
    window->tap(Point{390, 310});
    EXPECT_EQ(pages->currentPage(), 1);
}
