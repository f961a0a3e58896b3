/*
 * Builds the walkthrough and ties its dismissal to the stored flags. While it is on screen the
 * status bar flag is false; Dismissal sets it back to true and records that the walkthrough was
 * shown. Until that happens the shown flag stays unset, so quitting midway lets the walkthrough
 * come up again.
 */
#include "app/shell/WhatsNew.hpp"

#include <string>
#include <vector>

#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/HomeVC.hpp"
#include "app/walkthrough/KTWalkThroughDelegate.hpp"
#include "app/walkthrough/KTWalkThroughView.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Animation.hpp"

namespace {

// Marks the walkthrough shown once it is dismissed.
class Dismissal final : public KTWalkThroughDelegate {
  public:
    // The home screen is held weakly because the view, and with it this delegate, can be kept
    // longer than the screen.
    explicit Dismissal(std::weak_ptr<HomeVC> home) : home_(std::move(home)) {}
    bool respondsTo(Op op) const override { return answeredBy<Dismissal>().contains(op); }
    void walkthroughDidDismissed() override {
        auto& group = UserDefaultsManager::shared().appGroupDefaults();
        // Both flags are stored even when the home screen is already gone; just the animation
        // below needs it.
        group.setBool(true, "isWelcomeScreenShowed");
        group.setBool(true, "isStatusBarHidden");
        // The animation captures the locked pointer, so the home screen stays alive as long as the
        // closure does.
        if (auto home = home_.lock())
            ui::View::animate(0.3, [home] {
                home->setNeedsStatusBarAppearanceUpdate();
                home->view()->layoutIfNeeded();
            });
    }

  private:
    std::weak_ptr<HomeVC> home_;
};

} // namespace

namespace whats_new {

std::shared_ptr<KTWalkThroughView> show(HomeVC& home) {
    using foundation::T;
    auto view = KTWalkThroughView::make();
    // The cast is unchecked and relies on selfController returning the shared pointer of this same
    // HomeVC.
    view->delegate = std::make_shared<Dismissal>(std::static_pointer_cast<HomeVC>(home.selfController()));
    view->headerTitle = T("What's New");
    // Titles, descriptions and videos belong together by position: the second title goes with the
    // second description and "quick_action". Adding a page means extending all three.
    view->titles = std::vector<std::string>{T("Convert in Safari"), T("Custom Actions"), T("Camera")};
    view->descriptions = std::vector<std::string>{
        T("Quickly convert currencies in safari"),
        T("Create actions like custom rate & quickly access them through quick access menu"),
        T("Convert currencies with your camera")};
    view->videos = std::vector<std::string>{"safari_convert", "quick_action", "scan"};
    view->updateDefaultUI();
    view->skipBtnText = T("Skip");
    view->skipBtn()->setTitle(view->skipBtnText, ui::stateNormal);
    // The flag changes before the status bar is asked to update, in the same order as on
    // dismissal.
    UserDefaultsManager::shared().appGroupDefaults().setBool(false, "isStatusBarHidden");
    ui::View::animate(0.3, [&home] {
        home.setNeedsStatusBarAppearanceUpdate();
        home.view()->layoutIfNeeded();
    });
    view->show(home, *home.view());
    return view;
}

} // namespace whats_new
