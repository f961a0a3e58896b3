/*
 * Gives a modal screen its shared frame: top bar, expand button, message banner and theme colours.
 * Loading the view builds these parts, appearing brings the close button and the expand state up
 * to date, and each layout pass fits the bar's height, keeps lists clear of the expand button and
 * lays out the banner. Presses on the close and expand buttons come back through weak references
 * to dismissBtnTapped and expandBtnTapped. The screen may be presented itself or sit in a
 * presented navigation controller, so code that asks about the presentation looks at both.
 */
#include "app/interface-kit/HKModalViewContoller.hpp"

#include <functional>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKDefaultTransitionPresentationController.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/interface-kit/InterfaceKitBundle.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/feedback/KTAppStoreReviewManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

namespace {

// Room between the end of a scrolled list and the expand button above which it stops.
constexpr double expandButtonGap = 8;

// The card-sheet presentation controller showing `controller`, if that is how it is shown.
std::shared_ptr<HKDefaultTransitionPresentationController> sheetOf(ui::ViewController* controller) {
    // A controller shown another way, for example in a popover, fails the cast and gives null,
    // which callers read as "no card sheet".
    if (!controller || !controller->presentingViewController()) return nullptr;
    return std::dynamic_pointer_cast<HKDefaultTransitionPresentationController>(
        controller->presentationController());
}

// Answers no image when the kit lacks the name; the callers pass that on, so the view is left
// without a picture.
std::optional<graphics::Image> tintedKitImage(const char* name, const graphics::Color& color) {
    auto image = InterfaceKitBundle::image(name);
    return image ? tinted(*image, color) : std::nullopt;
}

} // namespace

// The bar exists from construction on, before the view is loaded, but joins the view tree in
// setupTopBar.
HKModalViewContoller::HKModalViewContoller(std::string interfaceFile)
    : interfaceFile_(std::move(interfaceFile)), topbarContainerView_(HKModalTopBar::make()) {}

void HKModalViewContoller::loadView() {
    // An empty name, or a file that fails to load, ends in the base class's plain view, so the
    // controller has a view in either case.
    if (!interfaceFile_.empty()) {
        if (auto root = ui::InterfaceFile::load(interfaceFile_, *this)) {
            setView(root);
            return;
        }
    }
    ui::ViewController::loadView();
}

void HKModalViewContoller::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The bar and the banner must exist before the colours are applied, as the colouring reaches
    // into both.
    setupTopBar();
    setupMessageView();
    ::updateDefaultUI(*this);
}

void HKModalViewContoller::setupTopBar() {
    auto root = view();
    auto& bar = *topbarContainerView_;
    root->addSubview(topbarContainerView_);
    bar.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutGuide& safe = root->safeAreaLayoutGuide();
    // This constraint and the height below are kept in members so their constants can change
    // later; the side constraints stay as they are.
    topBarTopConstraint_ = bar.topAnchor().constraintEqualTo(safe.topAnchor(), 0);
    ui::LayoutConstraint::activate({bar.leadingAnchor().constraintEqualTo(safe.leadingAnchor(), 0),
                                    bar.trailingAnchor().constraintEqualTo(safe.trailingAnchor(), 0)});
    // An upper limit, not a fixed height: the bar's intrinsic 60 points apply as far as the limit
    // allows. updateTopBarLayout later moves the limit.
    topBarHeightConstraint_ = bar.heightAnchor().constraintLessThanOrEqualToConstant(topBarHeight);
    root->addConstraint(topBarTopConstraint_);
    root->addConstraint(topBarHeightConstraint_);
    // Screens with a main container start it below the bar; for the others the constraint is null
    // and nothing is moved.
    if (auto top = mainContainerViewTopConstraint()) top->setConstant(topBarHeight);

    topbarDragImageView_ = bar.dragImageView();
    topbarTitleLabel_ = bar.titleLabel();
    topbarTitleImage_ = bar.titleImage();
    topbarCloseBtn_ = bar.closeBtn();
    topbarOtherBtn_ = bar.otherBtn();
    // The controller owns the buttons and the buttons own their handlers, so a strong reference
    // here would form a cycle and keep the controller alive for good.
    std::weak_ptr<HKModalViewContoller> weak = self<HKModalViewContoller>();
    if (topbarCloseBtn_)
        topbarCloseBtn_->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->dismissBtnTapped();
            },
            ui::touchUpInside);

    expandBtn_ = ui::make<KT3DTouchButton>();
    expandBtn_->setAccessibilityIdentifier("ExpandButton");
    root->addSubview(expandBtn_);
    expandBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // A slim 28 by 50 point target near the lower trailing corner. keepContentClearOfExpandButton
    // measures its real position, so these numbers can change without touching that method.
    ui::LayoutConstraint::activate({expandBtn_->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -35),
                                    expandBtn_->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), -5),
                                    expandBtn_->widthAnchor().constraintEqualToConstant(28),
                                    expandBtn_->heightAnchor().constraintEqualToConstant(50)});
    expandBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->expandBtnTapped();
        },
        ui::touchUpInside);
}

void HKModalViewContoller::setupMessageView() {
    std::weak_ptr<HKModalViewContoller> weak = self<HKModalViewContoller>();
    // The banner is a member and stores this callback, hence the weak reference again.
    banner_.setup(*view(), [weak] {
        if (auto self = weak.lock()) self->hideMessage();
    });
}

void HKModalViewContoller::showMessage(const std::string& text, std::optional<bool> kind, bool autoHide,
                                       bool showActivity) {
    banner_.show(text, kind, autoHide, showActivity);
}

void HKModalViewContoller::hideMessage() {
    banner_.hide();
}

bool HKModalViewContoller::isInPopover() {
    // The presentation can belong to this controller or to the navigation controller around it, so
    // both are tried; a missing or unpresented one is skipped.
    for (ui::ViewController* c :
         {static_cast<ui::ViewController*>(this), static_cast<ui::ViewController*>(navigationController())}) {
        if (!c || !c->presentingViewController()) continue;
        auto pc = c->presentationController();
        if (pc && pc->adaptivePresentationStyle() == ui::ModalPresentationStyle::popover) return true;
    }
    return false;
}

void HKModalViewContoller::updateTopBarLayout() {
    // Layout can run before setupTopBar has made the constraint and the expand button, and both
    // are needed below.
    if (!isViewLoaded() || !topBarHeightConstraint_) return;
    ui::NavigationController* nav = navigationController();
    // In a navigation controller it is the outer view that moves with the sheet, so its frame
    // tells card from full height; this view's own frame would not show it.
    const ui::Rect reference = nav ? nav->view()->frame() : view()->frame();
    if (traitCollection().isRegularByRegular() || isInPopover()) expandBtn_->setHidden(true);
    // A top edge away from 0 means the sheet is a card, which gets the normal bar height.
    if (reference.minY() != 0) {
        topBarHeightConstraint_->setConstant(topBarHeight);
        return;
    }
    // Full height: on a 4-inch phone card and full height are the same.
    if (reference.height() == smallScreenHeight) expandBtn_->setHidden(true);
    // At full height the bar is compact while the status bar shows, and keeps the normal height
    // when the status bar is hidden.
    topBarHeightConstraint_->setConstant(UserDefaultsManager::isStatusBarHidden() ? topBarHeight
                                                                                  : compactTopBarHeight);
}

// presentMode_ names the height to switch to, not the present one. With the saved setting off it
// starts as fullScreen: the first press expands, saves true and sets normal; the second collapses,
// saves false and sets fullScreen. A call that is not user initiated changes the height and the
// mode but leaves the saved setting alone.
void HKModalViewContoller::togglePresentMode(bool userInitiated) {
    auto sheet = sheetOf(this);
    if (!sheet) sheet = sheetOf(navigationController());
    // Without a card sheet there is nothing to resize, and neither the mode nor the setting
    // changes.
    if (!sheet) return;
    auto presented = sheet->presentedView();
    auto container = sheet->containerView();
    if (presentMode_ == HKModalPresentMode::fullScreen) {
        if (presented && container) sheet->expandToFullScreen(*presented, *container);
        if (userInitiated) UserDefaultsManager::setIsShowModalFullscreen(true);
        presentMode_ = HKModalPresentMode::normal;
    } else {
        if (presented && container) sheet->collapseToCard(*presented, *container);
        if (userInitiated) UserDefaultsManager::setIsShowModalFullscreen(false);
        presentMode_ = HKModalPresentMode::fullScreen;
    }
}

void HKModalViewContoller::dismissBtnTapped() {
    FeedbackManager::shared().play(9);
    // The review request is passed as the completion, so it comes after the dismissal and does not
    // compete with the closing sheet.
    dismiss(true, [] { KTAppStoreReviewManager::requestReviewIfAppropriate(2); });
}

void HKModalViewContoller::expandBtnTapped() {
    togglePresentMode(true);
}

void HKModalViewContoller::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ::updateDefaultUI(*this);
    // On a pad the button hides in a popover or when the screen forces it hidden;
    // forceShowCloseBtn_ overrides both. On other devices this step leaves the button alone.
    if (!forceShowCloseBtn_ && isPadIdiom() && topbarCloseBtn_)
        topbarCloseBtn_->setHidden(isInPopover() || forceHideCloseBtn_);
}

void HKModalViewContoller::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Read again at each appearance, because another screen may have saved a different height
    // meanwhile. A saved full height makes the next press go back to the card.
    presentMode_ = UserDefaultsManager::isShowModalFullscreen() ? HKModalPresentMode::normal
                                                                : HKModalPresentMode::fullScreen;
}

void HKModalViewContoller::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The order counts: the bar update may hide the expand button, and the next step then reserves
    // no room for it. The banner comes last because its layout puts it in front.
    updateTopBarLayout();
    keepContentClearOfExpandButton();
    banner_.layout();
}

// Adds bottom inset to vertical lists that pass under the expand button, so their last rows can
// scroll clear of it. For a view 800 high with a bottom safe area of 34, the button spans 681 to
// 731 and clearTop is 673. A list reaching down to 800 needs 127; if the safe area already gives
// 34, the missing 93 are added.
void HKModalViewContoller::keepContentClearOfExpandButton() {
    if (!expandBtn_ || expandBtn_->isHidden()) return;
    auto root = view();
    // Converted to the root's coordinates, as the lists are below, so that edges from different
    // parents can be compared.
    const ui::Rect button = expandBtn_->convertRectTo(expandBtn_->bounds(), root.get());
    const double clearTop = button.minY() - expandButtonGap;
    // A std::function because the lambda calls itself by name. It goes depth first, leaving out
    // hidden views with their subtrees.
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
        if (v.isHidden()) return;
        auto* scroll = dynamic_cast<ui::ScrollView*>(&v);
        if (!scroll) {
            for (const auto& sub : v.subviews())
                walk(*sub);
            return;
        }
        // Scroll views inside this one move with it; sideways pagers have no end below.
        const ui::Size content = scroll->contentSize();
        const ui::Rect shown = scroll->convertRectTo(scroll->bounds(), root.get());
        // Wider than its frame but not higher means sideways scrolling; the half point absorbs
        // rounding. A list wholly to one side of the button is left alone too.
        const bool sideways = scroll->isPagingEnabled() ||
                              (content.width > shown.width() + 0.5 && content.height <= shown.height() + 0.5);
        if (sideways || shown.maxX() <= button.minX() || shown.minX() >= button.maxX()) return;
        const double needed = shown.maxY() - clearTop;
        // The adjusted inset includes what the system adds and what an earlier pass added here.
        // The next layout therefore finds nothing missing, and the inset does not grow with each
        // pass.
        const double missing = needed - scroll->adjustedContentInset().bottom;
        if (missing <= 0) return;
        ui::EdgeInsets inset = scroll->contentInset();
        inset.bottom += missing;
        scroll->setContentInset(inset);
    };
    walk(*root);
}

// Applies the theme to the view, bar, banner and buttons. It can be repeated: it sets values and
// adds no views, so a theme change or a new appearance can run it again.
void HKModalViewContoller::updateDefaultUI() {
    const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
    const graphics::Color base = themeBaseColor();
    // Taken once, since the background, the border and the popover's own colour must agree on it.
    const bool popover = isInPopover();
    view()->setBackgroundColor(popover ? lighter(base) : base);

    if (auto border = topbarContainerView_->topBar()) {
        border->setThickness(1);
        border->layoutBorders();
        graphics::Color color = ThemeManager::elevatedBackgroundColor();
        if (popover)
            color = UserDefaultsManager::shared().themeModeSelected() != 1
                        ? lighter(color).withAlphaComponent(0.75)
                        : darker(base).withAlphaComponent(0.3);
        border->updateColors(color);
    }
    // The blur depends on the theme mode, so it has to be renewed with the colours.
    banner_.refreshBlur();
    if (popover) {
        // The popover may be attached to the navigation controller instead of this one. Its
        // background is matched to the view's, set above, so that the arrow blends with the
        // content.
        auto pop = popoverPresentationController();
        if (!pop)
            if (auto* nav = navigationController()) pop = nav->popoverPresentationController();
        if (pop) pop->setBackgroundColor(view()->backgroundColor());
    }

    const graphics::Color tint = ThemeManager::tintColor();
    if (topbarCloseBtn_) topbarCloseBtn_->setTitleColor(tint, ui::stateNormal);
    if (topbarTitleLabel_) {
        topbarTitleLabel_->setTextColor(ThemeManager::contrastTextColor());
        topbarTitleLabel_->setFont(ThemeManager::semiboldFont(16));
    }
    if (topbarTitleImage_) topbarTitleImage_->setContentMode(ui::ContentMode::center);

    if (topbarDragImageView_) {
        // Dark ink on a light theme and white otherwise, at a tenth of full opacity, so the
        // indicator stays faint on both.
        const graphics::Color ink = light ? ThemeManager::darkBaseColor() : graphics::Color{1, 1, 1, 1};
        topbarDragImageView_->setImage(tintedKitImage("drag_indicator", ink.withAlphaComponent(0.1)));
        if (auto parent = topbarDragImageView_->superview())
            parent->bringSubviewToFront(topbarDragImageView_.get());
    }
    if (auto beta = topbarContainerView_->betaImageView()) beta->setImage(tintedKitImage("beta", tint));

    // A background image takes a picture rather than a colour, so the divider colour is turned
    // into a solid one for the pressed state.
    const graphics::Image highlight = solidImage(ThemeManager::dividerColor());
    struct Corner {
        std::shared_ptr<ui::Button> button;
        unsigned corner;
    };
    // The two buttons sit at opposite ends of the bar, so each gets its outer top corner rounded:
    // right for close, left for the other.
    for (const Corner& c : {Corner{topbarCloseBtn_, graphics::maxXMinYCorner},
                            Corner{topbarOtherBtn_, graphics::minXMinYCorner}}) {
        if (!c.button) continue;
        c.button->setBackgroundImage(highlight, ui::stateHighlighted);
        // Without clipping, the square highlight image would stick out past the rounded corner
        // while the button is pressed.
        c.button->setClipsToBounds(true);
        c.button->layer().setCornerRadius(cornerRadius);
        roundCorners(*c.button, c.corner, cornerRadius + 4);
    }
    if (expandBtn_)
        expandBtn_->setImage(tintedKitImage("expand", graphics::Color::white(0.5, 0.3)), ui::stateNormal);
}
