#include <algorithm>

#include <gtest/gtest.h>

#include "app/pickers/CurrencyVC.hpp"
#include "extensions/action/ActionScreen.hpp"
#include "extensions/action/tests/support/ActionTestSupport.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Window.hpp"

using namespace action_testing;

namespace {

class ActionScreenTest : public ActionTest {
  protected:
    ~ActionScreenTest() override { ui::Application::shared().reset(); }

    std::shared_ptr<ActionScreen> show(const std::string& text) {
        device::setCurrent(*device::profileNamed("iPhone SE (1st generation)"));
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        auto screen = std::make_shared<ActionScreen>(
            std::vector<ExtensionItem>{ExtensionItem{{ExtensionItem::Attachment::text(text)}}},
            [this] { ++completed; });
        nav = std::make_shared<ui::NavigationController>(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        window->layoutIfNeeded();
        return screen;
    }
    bool shows(const std::string& text) {
        auto texts = window->accessibleTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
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

TEST_F(ActionScreenTest, TheScreenShowsTheAmountsAndConvertsTheTappedOne) {
    show("Total 12,50 € and 3 USD");
    EXPECT_TRUE(shows("USD $3"));
    EXPECT_TRUE(shows("EUR €12.5"));
    tap("amount-1");
    EXPECT_TRUE(shows("EUR"));
    EXPECT_TRUE(shows("12.5"));
    EXPECT_FALSE(shows("There is nothing to convert."));
}

TEST_F(ActionScreenTest, TheCodeButtonPushesThePickerWhosePickChangesTheInput) {
    auto screen = show("nothing to see");
    EXPECT_TRUE(shows("There is nothing to convert."));
    tap("inputCurrencyCodeBtn");
    auto picker = std::dynamic_pointer_cast<CurrencyVC>(nav->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->fromExtension());
    EXPECT_EQ(picker->selectionMode(), std::optional<SelectionMode>(SelectionMode::inputCurrency));
    picker->delegate()->currencySelectedWithCode("chf");
    EXPECT_EQ(screen->presenter()->fromCurrencyCode(), "CHF");
}
