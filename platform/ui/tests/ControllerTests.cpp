/*
 * Checks the order in which view controllers hear of loading, appearance and parenting as they
 * become the root, are presented, pushed or contained, and then the traits and sizes they are
 * given. Logged controllers add "name.callback" strings to the fixture's events, and the tests
 * compare the whole list, so an extra, missing or swapped call fails. The list is cleared between
 * going in and coming out. Animated changes need virtual time to be advanced before their closing
 * callbacks are checked, while unanimated ones are checked straight after the call.
 */
#include <gtest/gtest.h>

#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/tests/support/Controllers.hpp"

using namespace ui;

using uitest::ControllerTest;
using uitest::Events;
using uitest::Logged;

TEST_F(ControllerTest, RootAppearsWhenTheWindowBecomesVisible) {
    auto a = std::make_shared<Logged>("A");
    window->setRootViewController(a);
    // Becoming the root loads the view, but the appearance calls wait until the window is visible.
    EXPECT_EQ(events, (Events{"A.viewDidLoad"}));
    window->makeKeyAndVisible();
    EXPECT_EQ(events, (Events{"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));
}

TEST_F(ControllerTest, PresentAndDismissFullScreenInThePlatformsOrder) {
    auto a = std::make_shared<Logged>("A");
    // The lists expected below hold nothing of A's own loading or appearance, so show has to leave
    // the events empty.
    show(a);
    auto b = std::make_shared<Logged>("B");
    b->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    int completions = 0;
    // An animated presentation makes the "will" calls at once. The "did" calls and the completion
    // come when the transition ends, which is why both are checked on either side of the time
    // step.
    a->present(b, true, [&] { ++completions; });
    EXPECT_EQ(events, (Events{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear"}));
    EXPECT_EQ(completions, 0);
    time.advance(1);
    EXPECT_EQ(events, (Events{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "B.viewDidAppear",
                              "A.viewDidDisappear"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->presentedViewController(), b);
    EXPECT_EQ(b->presentingViewController(), a);
    events.clear();
    // Without animation the four calls and the completion are all done before dismiss returns. As
    // in the presentation, B's "did" call comes ahead of A's.
    b->dismiss(false, [&] { ++completions; });
    EXPECT_EQ(events,
              (Events{"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    // The dismissed view stays loaded and is only taken out of its window.
    EXPECT_EQ(b->viewIfLoaded()->window(), nullptr);
}

TEST_F(ControllerTest, SheetLeavesThePresenterOnScreen) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    auto b = std::make_shared<Logged>("B");
    // No style is set, so this takes the default, which turns out to be the page sheet. A gets no
    // disappearance calls because it remains visible behind it.
    a->present(b, false);
    EXPECT_EQ(events, (Events{"B.viewDidLoad", "B.viewWillAppear", "B.viewDidAppear"}));
    ASSERT_TRUE(b->presentationController());
    EXPECT_EQ(b->presentationController()->presentationStyle(), ModalPresentationStyle::pageSheet);
    Rect f = b->view()->frame();
    EXPECT_GT(f.minY(), 0);
    EXPECT_EQ(f.width(), 390);
    // A second presentation on a presenting controller is refused with a message.
    varnel_testing::ConsoleCapture console;
    a->present(std::make_shared<Logged>("C"), false);
    // Stops the test here if nothing was logged, since front() on an empty list is undefined.
    ASSERT_FALSE(console.lines().empty());
    EXPECT_NE(console.lines().front().find("which is already presenting"), std::string::npos);
}

TEST_F(ControllerTest, PushAndPopInThePlatformsOrder) {
    auto a = std::make_shared<Logged>("A");
    auto nav = std::make_shared<NavigationController>(a);
    show(nav);
    auto b = std::make_shared<Logged>("B");
    nav->pushViewController(b, true);
    time.advance(1);
    // Unlike a full-screen presentation, a push finishes the old controller's disappearance before
    // the new one's appearance. The parenting calls enclose the rest, and B's view is not loaded
    // until the push.
    EXPECT_EQ(events,
              (Events{"B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                      "A.viewDidDisappear", "B.viewDidAppear", "B.didMoveToParent"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(b->navigationController(), nav.get());
    events.clear();
    EXPECT_EQ(nav->popViewController(false), b);
    EXPECT_EQ(events, (Events{"B.willMoveToParent(nil)", "B.viewWillDisappear", "A.viewWillAppear",
                              "B.viewDidDisappear", "A.viewDidAppear", "B.didMoveToParent(nil)"}));
    EXPECT_EQ(nav->topViewController(), a);
    // Popping with a single controller left returns null and leaves the stack alone.
    EXPECT_EQ(nav->popViewController(false), nullptr); // the root stays
}

TEST_F(ControllerTest, ContainmentForwardsAppearanceToChildren) {
    auto parent = std::make_shared<Logged>("P");
    show(parent);
    auto child = std::make_shared<Logged>("C");
    // Containment splits the parenting calls: addChild sends willMoveToParent itself, and the
    // caller sends didMoveToParent once the view is in place. Sending both by hand would log one
    // twice.
    parent->addChild(child);
    parent->view()->addSubview(child->view());
    child->didMoveToParent(parent.get());
    EXPECT_EQ(events, (Events{"C.willMoveToParent", "C.viewDidLoad", "C.viewWillAppear", "C.viewDidAppear",
                              "C.didMoveToParent"}));
    events.clear();
    // Removal is the mirror image: the caller announces it first, taking the view out runs the
    // disappearance calls, and removeFromParent sends the closing didMoveToParent(nil).
    child->willMoveToParent(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParent();
    EXPECT_EQ(events, (Events{"C.willMoveToParent(nil)", "C.viewWillDisappear", "C.viewDidDisappear",
                              "C.didMoveToParent(nil)"}));
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(ControllerTest, TraitsSizeTransitionsAndStatusBar) {
    auto a = std::make_shared<Logged>("A");
    show(a);
    EXPECT_EQ(a->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::compact);
    EXPECT_EQ(a->traitCollection().verticalSizeClass, UserInterfaceSizeClass::regular);
    EXPECT_FALSE(window->isStatusBarHidden());
    // Changing the flag is enough: the window's answer follows with no update call in between.
    a->hidesStatusBar = true;
    EXPECT_TRUE(window->isStatusBarHidden());

    // Keeps the size announced before a transition and the vertical size class that held before a
    // trait change, so old and new values can be told apart.
    struct Sized : Logged {
        using Logged::Logged;
        void viewWillTransitionToSize(Size s, TransitionCoordinator&) override { sizes.push_back(s); }
        void traitCollectionDidChange(const TraitCollection& previous) override {
            previousClasses.push_back(previous.verticalSizeClass);
        }
        std::vector<Size> sizes;
        std::vector<UserInterfaceSizeClass> previousClasses;
    };
    auto s = std::make_shared<Sized>("S");
    window->setRootViewController(s);
    // Turning to 844 by 390 swaps both size classes: vertical goes from regular to compact,
    // horizontal from compact to regular.
    window->transitionToSize(Size{844, 390});
    ASSERT_EQ(s->sizes.size(), 1u);
    EXPECT_EQ(s->sizes[0], (Size{844, 390}));
    EXPECT_EQ(s->traitCollection().verticalSizeClass, UserInterfaceSizeClass::compact);
    EXPECT_EQ(s->traitCollection().horizontalSizeClass, UserInterfaceSizeClass::regular);
    ASSERT_FALSE(s->previousClasses.empty());
    EXPECT_EQ(s->previousClasses[0], UserInterfaceSizeClass::regular);
    EXPECT_EQ(s->view()->frame().size, (Size{844, 390}));
    // The window size is held by the device module, outside this fixture, so it is cleared here to
    // keep the landscape size from later tests.
    device::setWindowSize(std::nullopt);
}
