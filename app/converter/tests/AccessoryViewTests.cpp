/*
 * Sends touches through a window to the converter's accessory bar and checks which delegate calls
 * come out. The fixture builds the bar under a temporary home, fresh settings and virtual time, so
 * a long press needs no real waiting. A recorder logs the calls in order and can be told to answer
 * none of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/converter/KTAccessoryView.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace {

class AccessoryRecorder final : public KTAccessoryViewDelegate {
  public:
    // With answers set to false the recorder disclaims every operation, although its handlers
    // still exist.
    bool respondsTo(Op op) const override { return answers && answeredBy<AccessoryRecorder>().contains(op); }
    void avAllClear() override { log.push_back("allClear"); }
    void avBackspaceTapped() override { log.push_back("backspace"); }
    void avSwapBtnTapped() override { log.push_back("swap"); }
    void avACBtnTapped() override { log.push_back("ac"); }
    bool answers = true;
    std::vector<std::string> log;
};

class AccessoryViewTest : public ::testing::Test {
  protected:
    // Members are built in this order: the temporary home exists before the settings are made, and
    // the settings before the override that puts them in the shared place.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<KTAccessoryView> bar = KTAccessoryView::make({0, 300, 320, KTAccessoryView::barHeight});
    std::shared_ptr<AccessoryRecorder> recorder = std::make_shared<AccessoryRecorder>();

    void SetUp() override {
        window->setBackgroundColor(ThemeManager::backgroundColor());
        window->addSubview(bar);
        // Gives the keys their frames, from which centre() works out where to tap.
        window->layoutIfNeeded();
    }
    ui::Point centre(const std::shared_ptr<ui::View>& view) const {
        // Touches are given in window coordinates, while the bar sits 300 points down, so the
        // key's bounds are converted first.
        const ui::Rect r = view->convertRectTo(view->bounds(), window.get());
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    void pressAll() {
        const std::shared_ptr<ui::View> keys[] = {bar->acBtn(), bar->swapButton(), bar->backSpaceBtn(),
                                                  bar->allNumberBtns()[0]};
        for (const auto& key : keys)
            window->tap(centre(key));
    }
};

TEST_F(AccessoryViewTest, KeysReachOnlyADelegateThatAnswersThem) {
    pressAll(); // no delegate
    bar->setDelegate(recorder);
    recorder->answers = false;
    pressAll();
    EXPECT_TRUE(recorder->log.empty());
    recorder->answers = true;
    pressAll();
    // Three entries for four taps, in the order of pressAll: the number key reaches no handler
    // that the recorder logs.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"ac", "swap", "backspace"}));
}

TEST_F(AccessoryViewTest, HoldingBackspaceClearsAllOnceInsteadOfDeleting) {
    bar->setDelegate(recorder);
    window->sendTouch(ui::TouchPhase::began, centre(bar->backSpaceBtn()));
    // Moves the virtual clock far enough for the press to count as a hold. The release that
    // follows must not add a backspace.
    time.advance(1.5);
    window->sendTouch(ui::TouchPhase::ended, centre(bar->backSpaceBtn()));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"allClear"}));

    const char* dir = std::getenv("VARNEL_RENDER_DIR");
    bar->conversionRateLabel()->setText("1 USD = 0.9 EUR");
    // The bar is rendered on every run; the picture is written just when VARNEL_RENDER_DIR names a
    // directory.
    const graphics::Image image = ui::Renderer::render(*window);
    if (dir) {
        EXPECT_TRUE(image.writePNG(std::filesystem::path(dir) / "accessory-bar.png"));
    }
}

} // namespace
