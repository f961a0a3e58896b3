/*
 * Runs the action's screen in a window of a chosen device's size and checks what it shows and does
 * for a given shared text. `show` builds the screen, its navigation controller and, on wide
 * devices, the sheet host, and keeps the window and navigation controller in the fixture. `shows`
 * and `tap` read that window, so `show` has to come first. Most tests let all work settle before
 * looking; the one about a search under way holds the process-wide detection queue and runs only
 * the main loop.
 */
#include <algorithm>
#include <future>

#include <gtest/gtest.h>

#include "app/detected-numbers/DetectedNumbersView.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "extensions/action/ActionScreen.hpp"
#include "extensions/action/ActionSheetHost.hpp"
#include "extensions/action/tests/support/ActionTestSupport.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/SystemColors.hpp"
#include "platform/ui/Window.hpp"

using namespace action_testing;

namespace {

class ActionScreenTest : public ActionTest {
  protected:
    // The application object is shared by the whole process. This body runs before the `window`
    // and `nav` members are released, so the reset happens while they still exist.
    ~ActionScreenTest() override { ui::Application::shared().reset(); }

    // The screen as the action program composes it, over one text; settled, or (when not
    // `searched`) with only the main loop run, whatever the search is doing.
    std::shared_ptr<ActionScreen>
    show(const std::string& text, const char* device = "iPhone SE (1st generation)", bool searched = true,
         ui::UserInterfaceStyle appearance = ui::UserInterfaceStyle::unspecified) {
        // The name must be a known profile, as the result is dereferenced unchecked. The profile
        // is made current before the window and screen are built.
        const auto profile = *device::profileNamed(device);
        device::setCurrent(profile);
        window =
            std::make_shared<ui::Window>(ui::Rect{0, 0, profile.screenSize.width, profile.screenSize.height});
        // The completion only counts calls, where the program's own would end the process. It
        // captures the fixture, so it must not be called after the test is gone.
        auto screen = std::make_shared<ActionScreen>(
            std::vector<ExtensionItem>{ExtensionItem{{ExtensionItem::Attachment::text(text)}}},
            [this] { ++completed; });
        // The host program's appearance, given to every controller as the program does.
        screen->setOverrideUserInterfaceStyle(appearance);
        nav = std::make_shared<ui::NavigationController>(screen);
        nav->setOverrideUserInterfaceStyle(appearance);
        // On a pad the action is a sheet over the program that shared the text.
        if (profile.screenSize.width >= 700) {
            // The width picks the layout: a phone 320 points wide gets the navigation controller
            // as its root, a pad 1024 points wide gets the host that presents it.
            auto host = std::make_shared<ActionSheetHost>(nav);
            host->setOverrideUserInterfaceStyle(appearance);
            window->setRootViewController(host);
        } else {
            window->setRootViewController(nav);
        }
        window->makeKeyAndVisible();
        if (searched)
            drain();
        else
            foundation::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return screen;
    }
    // Matches a whole text, not a part of one: "12.5" is not found in a label reading "€12.5".
    bool shows(const std::string& text) {
        auto texts = window->accessibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Sends the action straight to the button, so its place on the screen plays no part. A missing
    // button ends only this helper, not the calling test, which carries on after the recorded
    // failure.
    void tap(const std::string& id) {
        auto b = std::dynamic_pointer_cast<ui::Button>(window->viewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(b) << id;
        b->sendActions(ui::touchUpInside);
        drain();
        window->layoutIfNeeded();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    int completed = 0;
};

} // namespace

TEST_F(ActionScreenTest, TheListShowsTheAmountsAndConvertsThePickedOne) {
    auto screen = show("Total 12,50 € and 3 USD");
    auto list = std::dynamic_pointer_cast<DetectedNumbersView>(
        window->viewWithAccessibilityIdentifier("detectedNumbersView"));
    ASSERT_TRUE(list);
    // Two numbers in the text give four rows, because each is listed with its currency and again
    // as a plain number. The euro amount is row 1 although it comes first in the text, so rows
    // must not be assumed to follow the text's order.
    EXPECT_FALSE(list->isHidden());
    // The currency amounts, then the plain numbers.
    ASSERT_EQ(list->tableObjectArray().size(), 4u);
    EXPECT_EQ(list->tableObjectArray()[1].currencyCode, "EUR");
    EXPECT_FALSE(list->tableObjectArray()[3].currencyCode);
    EXPECT_TRUE(shows("$3"));
    EXPECT_TRUE(shows("€12.5"));
    EXPECT_EQ(list->selectedUUID(), screen->presenter()->allDetectedObjects()[0].id());
    // The list's pick reaches the screen, which converts that amount.
    list->didSelectItem(1);
    drain();
    window->layoutIfNeeded();
    EXPECT_EQ(list->selectedUUID(), screen->presenter()->allDetectedObjects()[1].id());
    EXPECT_EQ(screen->presenter()->fromCurrencyCode(), "EUR");
    EXPECT_TRUE(shows("12.5"));
    EXPECT_FALSE(shows("There is nothing to convert."));
}

// A shared text may hold any number of amounts: the search runs off the main loop, and while it
// is under way (here held at the head of its queue) the screen says so and answers a tap at once.
TEST_F(ActionScreenTest, TheScreenAnswersATapWhileAHundredThousandAmountsAreSought) {
    // The queue is serial, so a task waiting here keeps the screen's search from starting. A
    // shared future keeps the lambda copyable. Should an assertion leave the test early, the
    // promise's destructor makes the future ready and the queue is not left blocked.
    std::promise<void> release;
    ActionViewController::detectionQueue().async([held = release.get_future().share()] { held.wait(); });
    std::string text;
    // The amounts run from 0.50 to 996.50 and start over. At up to 11 bytes each they come to
    // about 1.09 million bytes, a little over kMaximumTextBytes (1,048,576), so the tail is cut
    // before detection.
    for (int i = 0; i < 100000; ++i)
        text += std::to_string(i % 997) + ".50 USD ";
    auto screen = show(text, "iPhone SE (1st generation)", false);
    EXPECT_TRUE(screen->presenter()->isDetecting());
    EXPECT_TRUE(shows("Looking for amounts\u2026"));
    EXPECT_FALSE(shows("Invalid Input."));

    // Followed by a run of the main loop instead of the fixture's `tap`, which drains: the search
    // has to be still pending when the sheet is checked.
    ASSERT_TRUE(window->tapAccessibilityIdentifier("regionBtn"));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController()));
    EXPECT_TRUE(screen->presenter()->isDetecting()) << "answered before the search ended";

    // The screen goes: its search, overtaken, ends without searching.
    std::weak_ptr<ActionViewController> presenter = screen->presenter();
    // The weak pointer is taken first because the screen is given up here. The presenter must be
    // gone before the queue is released, so that the waiting search finds itself overtaken as soon
    // as it runs.
    screen.reset();
    nav.reset();
    window.reset();
    ui::Application::shared().reset();
    time.advance(5); // the sheet's presentation ends
    ASSERT_TRUE(presenter.expired());
    release.set_value();
    // The queue serves the whole process, so it is emptied before the test ends and leaves nothing
    // for a later one.
    ActionViewController::detectionQueue().waitUntilIdle();
    EXPECT_FALSE(ActionViewController::isSearching());
}

TEST_F(ActionScreenTest, TheListStopsAtItsCapAndTheFirstAmountConverts) {
    std::string text;
    // Writes "1 USD, 2 USD, ..." up to 1500, 500 past the cap of 1000. The first row's number, 1,
    // shows that the cap drops amounts from the end.
    for (std::size_t i = 0; i < ActionViewController::kMaximumListedAmounts + 500; ++i)
        text += std::to_string(i + 1) + " USD, ";
    auto screen = show(text);
    auto list = std::dynamic_pointer_cast<DetectedNumbersView>(
        window->viewWithAccessibilityIdentifier("detectedNumbersView"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableObjectArray().size(), ActionViewController::kMaximumListedAmounts);
    EXPECT_EQ(list->tableObjectArray().front().number, std::optional<double>(1));
    EXPECT_EQ(list->selectedUUID(), list->tableObjectArray().front().id());
    EXPECT_FALSE(screen->presenter()->isDetecting());
    EXPECT_FALSE(shows("Looking for amounts\u2026"));
}

TEST_F(ActionScreenTest, OnAPadTheActionIsASheetOfItsOwnSize) {
    auto screen = show("3 USD", "iPad Pro (12.9-inch) (6th generation)");
    EXPECT_EQ(screen->preferredContentSize(), (ui::Size{450, 700}));
    // The root is the sheet host here, so the navigation controller is what it presents.
    ASSERT_EQ(window->rootViewController()->presentedViewController(), nav);
    EXPECT_EQ(nav->view()->frame().size, (ui::Size{450, 700}));
    // Its close button ends the run rather than dismissing the sheet.
    screen->topbarCloseBtn()->sendActions(ui::touchUpInside);
    drain();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nav);
}

TEST_F(ActionScreenTest, TheRegionSheetColoursItsActions) {
    show("3 USD");
    tap("regionBtn");
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    const auto actions = sheet->actions();
    // Stops the test before the indexes below could run past the end.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].title(), "Auto");
    EXPECT_EQ(actions[0].titleTextColor(), ThemeManager::accentColor());
    EXPECT_EQ(actions[1].titleTextColor(), ThemeManager::accentColor());
    EXPECT_EQ(actions[2].title(), "Cancel");
    EXPECT_NE(actions[2].titleTextColor(), ThemeManager::accentColor());
}

TEST_F(ActionScreenTest, InTheDarkTheRegionSheetIsDarkAndOnAPadPointsAtTheRegionButton) {
    for (const char* device : {"iPhone SE (1st generation)", "iPad Pro (12.9-inch) (6th generation)"}) {
        const bool pad = std::string(device).starts_with("iPad");
        show("3 USD", device, true, ui::UserInterfaceStyle::dark);
        ASSERT_TRUE(window->tapAccessibilityIdentifier("regionBtn")) << device;
        // Lets the presentation finish, so that frames and pixels are not measured halfway through
        // it.
        time.advance(1);
        drain();
        window->layoutIfNeeded();
        auto sheet = std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController());
        ASSERT_TRUE(sheet) << device;
        // Gives the view's rectangle in window coordinates, so that sheet and region button can be
        // compared. A missing view gives an empty rectangle instead of a null dereference.
        const auto cardOf = [&](const char* id) {
            auto v = window->viewWithAccessibilityIdentifier(id);
            return v ? v->convertRectTo(v->bounds(), nullptr) : ui::Rect{};
        };
        // Its buttons are drawn dark, the cancel title light on them.
        const auto shown = ui::Renderer::render(*window, 1);
        // At scale 1 a point is a pixel, so these rectangles index the image directly. The sample
        // lies 4 points inside the left edge, clear of the centred title; a sum below 0.9 means
        // the three channels average under 0.3.
        const ui::Rect autoButton = cardOf("alertAction0"), cancel = cardOf("alertAction2");
        const auto ground = declarative_testing::pixel(shown, autoButton.minX() + 4, autoButton.midY());
        EXPECT_LT(ground.red + ground.green + ground.blue, 0.9) << device;
        EXPECT_EQ(sheet->actions()[2].titleTextColor(),
                  ui::systemColors::label(ui::UserInterfaceStyle::dark));
        auto region = window->viewWithAccessibilityIdentifier("regionBtn");
        const ui::Rect button = region->convertRectTo(region->bounds(), nullptr);
        if (pad) {
            // A popover whose arrow points at the region button.
            auto popover = sheet->popoverPresentationController();
            ASSERT_TRUE(popover && popover->arrowView()) << device;
            const ui::Rect arrow =
                popover->arrowView()->convertRectTo(popover->arrowView()->bounds(), nullptr);
            // The arrow's centre must lie within the button's width, and its top within 8 points
            // of the button's lower edge.
            EXPECT_GE(arrow.midX(), button.minX()) << device;
            EXPECT_LE(arrow.midX(), button.maxX()) << device;
            EXPECT_NEAR(arrow.minY(), button.maxY(), 8) << device;
        } else {
            // A card along the bottom of the screen.
            EXPECT_GT(cancel.maxY(), window->bounds().height() - 40) << device;
        }
        // Cancel is the third action, hence index 2. The sheet must be gone before the next
        // device's pass, in which `show` replaces the window and navigation controller.
        ASSERT_TRUE(window->tapAccessibilityIdentifier("alertAction2")) << device;
        time.advance(1);
        drain();
        EXPECT_FALSE(nav->presentedViewController()) << device;
    }
}

TEST_F(ActionScreenTest, TheCodeButtonPushesThePickerWhosePickChangesTheInput) {
    auto screen = show("nothing to see");
    EXPECT_TRUE(shows("There is nothing to convert."));
    tap("inputCurrencyCodeBtn");
    auto picker = std::dynamic_pointer_cast<CurrencyVC>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->fromExtension());
    EXPECT_EQ(picker->selectionMode(), std::optional<SelectionMode>(SelectionMode::inputCurrency));
    // Calls the delegate as a pick would. The code goes in as "chf" and is kept as "CHF", so the
    // presenter accepts lower case and stores upper case.
    picker->delegate()->currencySelectedWithCode("chf");
    EXPECT_EQ(screen->presenter()->fromCurrencyCode(), "CHF");
}
