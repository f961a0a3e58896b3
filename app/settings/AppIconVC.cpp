/*
 * Builds a grid of icon buttons, fills it with drawings and passes a tap on to the icon service.
 * One index ties everything together: a button's place in allIconBtns_, its tag, its tap token and
 * its entry in appIconNames are the same number. The screen keeps no selection of its own; each
 * refresh asks the service for the icon in use and marks the matching button. Refreshes go through
 * updateDefaultUI, which leaves the button work to a later turn of the main loop.
 */
#include "app/settings/AppIconVC.hpp"

#include <algorithm>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/settings/AlternateIconService.hpp"
#include "app/settings/AppIconArt.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/StackView.hpp"

namespace {
constexpr double kSide = 60;
constexpr int kColumns = 4;
} // namespace

// The interface file "AppIconVC": four rows of four icons, centred under the top bar.
struct AppIconVCFile {
    static std::shared_ptr<ui::View> build(AppIconVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto grid = ui::make<ui::StackView>();
        grid->setAxis(ui::StackView::Axis::vertical);
        grid->setSpacing(16);
        std::shared_ptr<ui::StackView> row;
        // A new row starts at 0, 4, 8 and 12, so row is set before the first button is added.
        // Buttons are stored in the same order, which updateIconButtons relies on when it pairs
        // them with names.
        for (int i = 0; i < AppIconArt::count; ++i) {
            if (i % kColumns == 0) {
                row = ui::make<ui::StackView>();
                row->setAxis(ui::StackView::Axis::horizontal);
                row->setSpacing(16);
                grid->addArrangedSubview(row);
            }
            auto button = ui::make<KTAppIconButton>(ui::Rect{0, 0, kSide, kSide});
            // The constraints below fix the size at 60 by 60; resizing-mask constraints made from
            // the frame could conflict with them.
            button->setTranslatesAutoresizingMaskIntoConstraints(false);
            ui::LayoutConstraint::activate({button->widthAnchor().constraintEqualToConstant(kSide),
                                            button->heightAnchor().constraintEqualToConstant(kSide)});
            row->addArrangedSubview(button);
            owner.allIconBtns_.push_back(button);
        }
        addConstrained(*container, {grid});
        ui::LayoutConstraint::activate({
            grid->topAnchor().constraintEqualTo(container->topAnchor(), 24),
            grid->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
        });
        return root;
    }
};

AppIconVC::AppIconVC() : HKModalViewContoller("AppIconVC") {
    // The static makes the registration run once, at the first construction, however many of these
    // screens are opened.
    static const bool registered = [] {
        ui::InterfaceFile::add<AppIconVC>("AppIconVC", &AppIconVCFile::build);
        return true;
    }();
    (void)registered;
}

void AppIconVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (topbarTitleLabel())
        topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("App Icon")));
    updateDefaultUI();
}

void AppIconVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Repeated at each appearance, so a change of icon or tint made while the screen was away
    // shows on return. On first showing this follows the call in viewDidLoad; the second pass adds
    // no second tap handler.
    updateDefaultUI();
}

void AppIconVC::updateDefaultUI() {
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    if (isOnlyScreen(*this) && expandBtn()) expandBtn()->setHidden(true);
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    applyCloseOrBackButtons(*this, backToken_);
    HKModalViewContoller::updateDefaultUI();
    // The queued work holds the screen weakly: if it is gone by the time the work runs, nothing
    // happens. The 0 passed below is the primary icon, marked when the service reports no
    // alternate.
    std::weak_ptr<ui::ViewController> weak = selfController();
    foundation::dispatchMain([weak] {
        if (auto s = std::dynamic_pointer_cast<AppIconVC>(weak.lock())) s->updateIconButtons(0);
    });
}

// Safe to repeat: images, marks and tags are set anew, while tap handlers are added once per
// button.
void AppIconVC::updateIconButtons(int selectedIndex) {
    const auto& names = appIconNames();
    if (const auto current = AlternateIconService::shared().alternateIconName()) {
        const auto found = std::find(names.begin(), names.end(), *current);
        // A name missing from the list leaves selectedIndex as passed in.
        if (found != names.end()) selectedIndex = static_cast<int>(found - names.begin());
    }
    const auto tint = ThemeManager::tintColor();
    std::weak_ptr<ui::ViewController> weak = selfController();
    // Stops at the shorter of the two lists, so a button without a name stays unwired and a name
    // without a button is skipped.
    for (std::size_t i = 0; i < allIconBtns_.size() && i < names.size(); ++i) {
        const auto& button = allIconBtns_[i];
        // Token i belongs to button i. On the first pass the list grows by one with each button;
        // later its size is above i and the handler is not added again. The handler holds the
        // screen weakly because the screen owns the buttons, and a strong hold would keep both
        // alive.
        if (tapTokens_.size() <= i)
            tapTokens_.push_back(button->addTarget(
                [weak](ui::Control& c) {
                    auto s = std::dynamic_pointer_cast<AppIconVC>(weak.lock());
                    if (auto* b = dynamic_cast<ui::Button*>(&c); s && b) s->appIconBtnTapped(*b);
                },
                ui::touchUpInside));
        button->setImage(AppIconArt::named(names[i], kSide, ui::Screen::main().scale), ui::stateNormal);
        // Indexes 12 to 15 are the white plates, the same split as in AppIconArt::image; the two
        // must change together.
        if (i >= 12) {
            button->setIsWhite(true);
            button->updateBorder();
        }
        const bool selected = static_cast<int>(i) == selectedIndex;
        if (selected) {
            button->setSelectedBorderColor(tint);
            button->updateBorder();
        }
        button->setIconSelected(selected);
        button->updateBorder();
        // appIconBtnTapped reads this tag to learn which icon was tapped.
        button->setTag(static_cast<int>(i));
    }
}

void AppIconVC::appIconBtnTapped(ui::Button& sender) {
    const int index = sender.tag();
    const auto& names = appIconNames();
    // Checked before the cast to an unsigned index, where a negative tag would become a huge
    // number.
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    auto& service = AlternateIconService::shared();
    // Entry 0 is the primary icon, which the service expresses as no name; a tap on entry 3 passes
    // names[3].
    if (index == 0)
        service.setAlternateIconName(std::nullopt);
    else
        service.setAlternateIconName(names[static_cast<std::size_t>(index)]);
    // The marks are read back from the service and not set from the tapped index, so they show
    // what it reports.
    updateDefaultUI();
    FeedbackManager::shared().play(16);
}

void AppIconVC::backBtnTapped() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}
