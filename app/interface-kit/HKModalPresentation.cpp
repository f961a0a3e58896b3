/*
 * Decides how a screen reaches the display: on the sheet that is already up, or in a new modal of
 * its own. open looks at the presenter's navigation controller and hands over to present when that
 * is no presented HKNavigationController. present wraps the screen, then tries the page sheet, the
 * popover and the card in that order, the first match winning. Style, delegate and sizes are set
 * before the presenter is asked to present.
 */
#include "app/interface-kit/HKModalPresentation.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKDefaultTransitionManager.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "platform/ui/PopoverPresentationController.hpp"

std::shared_ptr<ui::NavigationController>
HKModalPresentation::open(std::shared_ptr<ui::ViewController> screen, ui::ViewController& presenter,
                          std::shared_ptr<ui::View> sourceView, std::optional<ui::Rect> sourceRect,
                          Variant variant) {
    // Both conditions matter: an HKNavigationController that was not itself presented is no sheet,
    // so the screen gets its own modal.
    if (auto* sheet = dynamic_cast<HKNavigationController*>(presenter.navigationController());
        sheet && sheet->presentingViewController()) {
        sheet->pushViewController(std::move(screen), true);
        return sheet->self<ui::NavigationController>();
    }
    return present(std::move(screen), presenter, std::move(sourceView), sourceRect, variant);
}

std::shared_ptr<HKNavigationController>
HKModalPresentation::present(std::shared_ptr<ui::ViewController> screen, ui::ViewController& presenter,
                             std::shared_ptr<ui::View> sourceView, std::optional<ui::Rect> sourceRect,
                             Variant variant) {
    auto nav = std::make_shared<HKNavigationController>(std::move(screen));
    const graphics::Color base = themeBaseColor();
    nav->view()->setBackgroundColor(base);

    // Checked before the size class, so on a pad this variant wins even in a regular-by-regular
    // window. Off a pad it falls through to the ordinary choice.
    if (variant == Variant::pageSheetOnPad && isPadIdiom()) {
        nav->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
        FeedbackManager::shared().play(8);
        presenter.present(nav, true);
        return nav;
    }
    if (presenter.traitCollection().isRegularByRegular()) {
        nav->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
        auto popover = nav->popoverPresentationController();
        if (sourceView) popover->setSourceView(std::move(sourceView));
        if (sourceRect) popover->setSourceRect(*sourceRect);
        // Fixes the height and keeps the width the controller already prefers.
        nav->setPreferredContentSize(ui::Size{nav->preferredContentSize().width, 500});
        popover->setBackgroundColor(base);
        popover->setPermittedArrowDirections(ui::arrowAny);
        // A presenter that does not implement the delegate interface makes the cast null, and the
        // popover then gets a null delegate.
        popover->setDelegate(std::dynamic_pointer_cast<ui::AdaptivePresentationControllerDelegate>(
            presenter.selfController()));
        FeedbackManager::shared().play(8);
        presenter.present(nav, true);
        return nav;
    }
    auto manager = std::make_shared<HKDefaultTransitionManager>(presenter.selfController(), nav);
    manager->setHeightFactorForPortrait(1.3);
    manager->setHeightFactorForLandscape(1.0);
    // The manager is created here and this function keeps no reference to it, so the navigation
    // controller has to hold it while the sheet lives.
    nav->setTransitioningDelegate(manager);
    nav->setCustomTransitioningDelegate(manager);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    presenter.present(nav, true);
    return nav;
}
