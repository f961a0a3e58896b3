/*
 * Builds and styles what the picker screens have in common: the root view, the top-bar buttons and
 * the list's scroll indicator. The free functions work on the screen or view passed in; anything
 * that must outlast a call, such as the back button's token, stays with the caller. The driver
 * holds one indicator and turns scroll events into changes of its alpha, and its scroll handlers
 * do nothing until indicator() has made it.
 */
#include "app/pickers/ScreenParts.hpp"

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

graphics::Font bodyFont(double size, graphics::FontWeight normal, graphics::FontWeight bold) {
    return graphics::Font::systemFont(graphics::FontMetrics::body().scaledValue(size),
                                      graphics::isBoldTextEnabled() ? bold : normal);
}

ScreenRoot makeScreenRoot(HKModalViewContoller& owner) {
    auto root = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    auto container = ui::make<ui::View>();
    // The container joins the root first, then the constraints tie the two together.
    addConstrained(*root, {container});
    auto& safe = root->safeAreaLayoutGuide();
    // Kept in a variable because the owner receives this same constraint after it is activated.
    auto top = container->topAnchor().constraintEqualTo(safe.topAnchor());
    ui::LayoutConstraint::activate({
        top,
        container->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
        container->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
        container->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
    });
    owner.setMainContainerView(container);
    owner.setMainContainerViewTopConstraint(top);
    return {root, container};
}

void addConstrained(ui::View& parent, const std::vector<std::shared_ptr<ui::View>>& views) {
    for (const auto& v : views) {
        parent.addSubview(v);
        // Otherwise the autoresizing mask would become constraints of its own and clash with those
        // the caller adds.
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
}

graphics::Image topBarSymbol(const std::string& name) {
    // One number serves as canvas and drawing rectangle, so the symbol fills the whole square.
    const double size = ThemeManager::symbolConfiguration(ThemeManager::regularFont(16)).pointSize;
    const auto color = ThemeManager::tintColor();
    return graphics::ImageRenderer(graphics::Size{size, size}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.drawSymbol(name, graphics::Rect{0, 0, size, size}, color);
        })
        .withRenderingMode(graphics::RenderingMode::alwaysOriginal);
}

bool isCompactHeight(const ui::ViewController& screen) {
    return screen.traitCollection().verticalSizeClass == ui::UserInterfaceSizeClass::compact;
}

bool isOnlyScreen(const HKModalViewContoller& screen) {
    auto* nav = screen.navigationController();
    // Zero counts too: a navigation controller that is still empty reads as an only screen.
    return !nav || nav->viewControllers().size() <= 1;
}

void applyCloseOrBackButtons(HKModalViewContoller& screen, int& backToken) {
    const auto& other = screen.topbarOtherBtn();
    const auto& close = screen.topbarCloseBtn();
    // Both buttons must exist before the call; with either missing, nothing changes, the token
    // included.
    if (!other || !close) return;
    other->setTitle(std::string(), ui::stateNormal);
    close->setTitle(std::string(), ui::stateNormal);
    // A back target from an earlier call stays registered on the hidden button, and its token
    // stays in `backToken`, so a later call for a pushed screen can still remove it.
    if (isOnlyScreen(screen)) {
        other->setHidden(true);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
        return;
    }
    other->setImage(topBarSymbol("chevron.backward"), ui::stateNormal);
    // Zero means no target yet. Without the removal a second call would add a second target, and
    // one tap would pop two screens.
    if (backToken) other->removeTarget(backToken);
    // Weak, because a strong pointer held by the action would let the button keep its own screen
    // alive.
    std::weak_ptr<ui::ViewController> weak = screen.selfController();
    backToken = other->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock())
                if (auto* nav = s->navigationController()) nav->popViewController(true);
        },
        ui::touchUpInside);
    other->setHidden(false);
    close->setHidden(true);
}

void colourScrollIndicator(KTWatchScrollIndicator& indicator, int themeMode) {
    // Any mode other than 1 takes the dark theme's colours.
    const bool light = themeMode == 1;
    const auto track = light ? graphics::Color::hsb(0, 0, 0.025, 0.09) : graphics::Color::white(1, 0.04);
    const auto thumb = light ? graphics::Color::hsb(0, 0, 0.025, 0.5) : graphics::Color::white(1, 0.2);
    indicator.setBackgroundColor(track);
    if (indicator.indicatorView()) indicator.indicatorView()->setBackgroundColor(thumb);
}

KTWatchScrollIndicator& ScrollIndicatorDriver::indicator(const std::shared_ptr<ui::ScrollView>& scrollView,
                                                         const std::shared_ptr<ui::View>& container) {
    // Attaching happens only in the branch that makes the indicator, so both views must exist at
    // the first call; later calls ignore their arguments.
    if (!indicator_) {
        indicator_ = KTWatchScrollIndicator::make();
        if (scrollView && container) indicator_->attach(scrollView, *container, cornerRadius, 6);
    }
    return *indicator_;
}

void ScrollIndicatorDriver::didScroll() {
    if (indicator_) indicator_->scrollViewDidScroll();
}

void ScrollIndicatorDriver::willBeginDragging() {
    if (!indicator_) return;
    indicator_->scrollViewDidScroll();
    // Set directly, without the animation of show(), so the indicator is visible as soon as the
    // drag starts.
    indicator_->setAlpha(1);
}

void ScrollIndicatorDriver::show() {
    if (!indicator_) return;
    // The copy keeps the indicator alive for the animation even if the driver goes first.
    auto indicator = indicator_;
    ui::View::animate(0.2, 0, ui::allowUserInteraction | ui::beginFromCurrentState,
                      [indicator] { indicator->setAlpha(1); });
}

void ScrollIndicatorDriver::fadeOut() {
    // An indicator that doesn't hide by itself keeps its alpha.
    if (!indicator_ || !indicator_->autoHide()) return;
    auto indicator = indicator_;
    ui::View::animate(0.2, 0.3, ui::allowUserInteraction | ui::beginFromCurrentState,
                      [indicator] { indicator->setAlpha(0); });
}

void ScrollIndicatorDriver::didEndDragging(bool willDecelerate) {
    // A flick scrolls on, and didEndDecelerating() fades the indicator later; a drag that stops
    // dead gets no such call and has to fade here.
    if (willDecelerate)
        show();
    else
        fadeOut();
}

void ScrollIndicatorDriver::didEndDecelerating() {
    fadeOut();
}
