/*
 * Opens the quick action list from its key and runs three entries, checking that each takes effect
 * on the converter or its sheet. The stored order decides which entry an index means. Each action
 * is preceded by a fresh open(), as running an entry can close the sheet.
 */
#include <gtest/gtest.h>

#include "app/converter/tests/support/ScreenTestSupport.hpp"
#include "app/interface-kit/HKNavigationController.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "app/scanner/ScannerVC.hpp"

using converter_testing::ScreenTest;

namespace {

std::shared_ptr<HKNavigationController> sheetOf(ConverterVC& screen) {
    return std::dynamic_pointer_cast<HKNavigationController>(screen.presentedViewController());
}

// The custom-actions key opens the list with the converter as its delegate; what a tile runs
// reaches the converter.
TEST_F(ScreenTest, QuickActionListRunsItsEntriesOnTheConverter) {
    // Stored before the list is built. The second number given to performAction() is the place in
    // this order: 0 the camera, 1 the currency pair, 2 the rounding switch.
    settings->setStoredQuickActionOrder({"cam", "cc_gbp_jpy", "currency_rounding"});
    show();
    const auto open = [&] {
        screen->kbQuickActionBtnTappedWithSender(screen->keyboardView()->a_quickActionBtn());
        settle();
        auto nav = sheetOf(*screen);
        // Null if no sheet came up or its root is another screen, so a failed opening shows in the
        // assertion on the result.
        return nav ? std::dynamic_pointer_cast<QuickActionVC>(nav->viewControllers().front()) : nullptr;
    };

    auto list = open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->delegate(), std::dynamic_pointer_cast<QuickActionVCDelegate>(screen));
    list->performAction({0, 1});
    settle();
    EXPECT_FALSE(sheetOf(*screen));
    EXPECT_EQ(UserDefaultsManager::inputCurrencyCode(), "GBP");
    EXPECT_EQ(UserDefaultsManager::outputCurrencyCode(), "JPY");

    // Compared with the value before, not with a fixed one, since the entry flips whatever is set.
    const bool rounding = UserDefaultsManager::isCurrencyRoundingEnabled();
    list = open();
    list->performAction({0, 2});
    settle();
    EXPECT_EQ(UserDefaultsManager::isCurrencyRoundingEnabled(), !rounding);

    // The camera opens inside the list's sheet.
    list = open();
    list->performAction({0, 0});
    settle();
    auto nav = sheetOf(*screen);
    ASSERT_TRUE(nav);
    // The scanner is looked for on top of the stack, whereas open() looks at the front, where the
    // list sits as the root.
    EXPECT_TRUE(std::dynamic_pointer_cast<ScannerVC>(nav->topViewController()));
}

} // namespace
