#pragma once
// The composed app (the delegate, the home screen, the real window) with the converter's rates in
// a test's hands, driven only as a user can: keys as the host's --keys option types them, touch
// sequences on the keypad's popups, swipes across the input row.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/converter/KTConverterView.hpp"
#include "app/pickers/tests/support/PickersTestSupport.hpp"
#include "app/quick-actions/tests/support/FeedbackRecorder.hpp"
#include "app/shell/tests/support/ShellTestSupport.hpp"
#include "platform/ui/Host.hpp"

namespace shell_testing {

class ConverterJourneyTest : public ShellTest {
  protected:
    // Dollars to euros at 0.9 and pounds at 0.8; no yen.
    std::shared_ptr<pickers_testing::FakeForex> forex = [] {
        auto fake = std::make_shared<pickers_testing::FakeForex>();
        fake->setLatestExchangeData(pickers_testing::rates({{"EUR", 0.9}, {"GBP", 0.8}}, 60));
        return fake;
    }();
    foundation::Shared<KTForex>::Override scopedForex{forex};
    shell_testing::CatalogForex catalogForex{forex};
    quick_actions_testing::FeedbackRecorder feedback;

    ConverterVC& converter() { return *homeVC->converterVC(); }
    KTConverterView& panel() { return *converter().converterView(); }
    KTKeyboardView& keypad() { return *converter().keyboardView(); }
    std::string output() { return panel().outputLabel()->text(); }
    std::string input() { return converter().model()->inputNumberString(); }

    ui::Point centre(const ui::View& view) {
        return view.convertPointTo({view.bounds().midX(), view.bounds().midY()}, nullptr);
    }

    // Holds a function key until its popup opens, slides onto the item and lifts the finger.
    void chooseFromPopup(KTQuickActionButton& key, const ui::View& item) {
        window->sendTouch(ui::TouchPhase::began, centre(key));
        time.advance(0.5);
        ASSERT_FALSE(key.isPopupHidden());
        window->sendTouch(ui::TouchPhase::moved, centre(item));
        window->sendTouch(ui::TouchPhase::ended, centre(item));
        settle();
    }

    std::shared_ptr<KTQuickActionView> itemWithIdentifier(KTQuickActionButton& key, const std::string& id) {
        for (const auto& item : key.items())
            if (item->accessibilityIdentifier() == id) return item;
        return nullptr;
    }
    std::shared_ptr<KTQuickActionView> itemWithHint(KTQuickActionButton& key, const std::string& hint) {
        for (const auto& item : key.items())
            if (item->hintString() == hint) return item;
        return nullptr;
    }

    // A quick horizontal stroke across the input row.
    void swipeInputRow(double dx) {
        const ui::Point from = centre(*panel().inputContainerView());
        window->sendTouch(ui::TouchPhase::began, from);
        window->sendTouch(ui::TouchPhase::moved, {from.x + dx / 2, from.y});
        window->sendTouch(ui::TouchPhase::moved, {from.x + dx, from.y});
        window->sendTouch(ui::TouchPhase::ended, {from.x + dx, from.y});
        foundation::RunLoop::main().runUntilIdle();
    }

    std::vector<QuondelTapeItem> saved() { return store->fetchAllItems(); }
};

// The text is among what the window shows to the accessibility tree.
inline bool visible(ui::Window& window, const std::string& text) {
    const auto texts = window.accessibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace shell_testing
