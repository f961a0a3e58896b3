/*
 * Runs the home screen: it embeds the converter, and the bookmarks panel where the layout has a
 * container for it, then keeps both in step with the settings. Changes arrive through observers
 * registered at load, and each handler restyles or relays out the part concerned. Features outside
 * this controller are reached through ShellHooks, which may be left unset. A system appearance
 * change is written to the theme setting, whose observer then does the restyling.
 */
#include "app/shell/HomeVC.hpp"

#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/KTiCloudKVManager.hpp"
#include "app/preferences/SizeClasser.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/AppDelegate.hpp"
#include "app/shell/ShellHooks.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/Window.hpp"

namespace {

using Property = UserDefaultsManager::Property;

void pinEdges(const std::shared_ptr<ui::View>& child, const std::shared_ptr<ui::View>& parent,
              double leadingInset = 0) {
    // The child must be in the parent before the constraints are activated, as they need a common
    // ancestor. Automatic constraints are turned off because they would conflict with these.
    // `leadingInset` moves the leading edge only.
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(child);
    ui::LayoutConstraint::activate(
        {child->leadingAnchor().constraintEqualTo(parent->leadingAnchor(), leadingInset),
         child->trailingAnchor().constraintEqualTo(parent->trailingAnchor()),
         child->topAnchor().constraintEqualTo(parent->topAnchor()),
         child->bottomAnchor().constraintEqualTo(parent->bottomAnchor())});
}

template <class F> void runHook(const std::function<F>& hook, HomeVC& home) {
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (hook) hook(home);
}

} // namespace

HomeVC::HomeVC() : converterVC_(std::make_shared<ConverterVC>()) {}

const std::shared_ptr<BookmarksVC>& HomeVC::bookmarkVC() {
    // Made on first use, so a layout without a bookmarks container need not create the panel.
    if (!bookmarkVC_) bookmarkVC_ = std::make_shared<BookmarksVC>();
    return bookmarkVC_;
}

// MARK: - loading

void HomeVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Migration runs before the converter is embedded and before the observers exist, so settings
    // it writes do not set off the handlers below.
    runHook(ShellHooks::shared().migrateLegacyData, *this);
    embedConverter();
    addObservers();
    insertCameraQuickAction();
    updateDefaultUI();
    runHook(ShellHooks::shared().startGroupSessions, *this);
}

void HomeVC::insertCameraQuickAction() {
    auto& settings = UserDefaultsManager::shared();
    auto codes = settings.storedQuickActionOrder();
    // Found anywhere in the order, "cam" stays where it is. Otherwise it goes first: "a", "b"
    // becomes "cam", "a", "b".
    if (std::find(codes.begin(), codes.end(), "cam") != codes.end()) return;
    codes.insert(codes.begin(), "cam");
    settings.setStoredQuickActionOrder(codes);
}

void HomeVC::embedConverter() {
    auto container = calculatorContainerView();
    if (ShellHooks::shared().makeMoreContent)
        converterVC_->setMoreContentFactory(ShellHooks::shared().makeMoreContent);
    // Containment follows a fixed order: add the child, place its view, then tell it that it has
    // moved.
    addChild(converterVC_);
    pinEdges(converterVC_->view(), container);
    converterVC_->didMoveToParent(this);
    // The converter gets this controller as its delegate only when the bookmarks panel is shown
    // beside it.
    if (auto bookmarks = bookmarkContainerView()) {
        converterVC_->setDelegate(std::static_pointer_cast<HomeVC>(selfController()));
        embedBookmarks(bookmarks);
    }
}

void HomeVC::embedBookmarks(const std::shared_ptr<ui::View>& container) {
    auto& panel = bookmarkVC();
    panel->setForceHideCloseBtn(true);
    addChild(panel);
    // The strip left free at the leading edge shows the container's colour as a divider.
    pinEdges(panel->view(), container, 0.3);
    panel->didMoveToParent(this);
    if (auto width = bookmarkWidthConstraint())
        width->setConstant(SizeClasser::isLargeIPadPro() ? 415.3 : 360.3);
    // Applies the new panel width at once instead of at the next layout pass.
    view()->layoutIfNeeded();
}

void HomeVC::addObservers() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The closures hold the controller weakly. Their tokens are kept in `observers_`, so a strong
    // pointer would form a cycle and the controller would never be freed.
    std::weak_ptr<HomeVC> weak = std::static_pointer_cast<HomeVC>(selfController());
    observers_.push_back(center.addObserver(contentSizeCategoryDidChange, nullptr, [weak](const auto&) {
        if (auto self = weak.lock()) self->dynamicTextSizeChanged();
    }));
    observers_.push_back(
        center.addObserver(std::string(kSyncSettingsFromiCloudNotification), nullptr, [weak](const auto&) {
            // The work touches views, so it is passed to the main loop; the controller may be gone
            // by then and is looked up again.
            foundation::dispatchMain([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->refreshTheme();
                self = weak.lock();
                if (!self) return;
                self->converterVC_->keyboardView()->arrangeKeys();
                self->converterVC_->view()->setNeedsLayout();
            });
        }));
    auto& settings = UserDefaultsManager::shared();
    // Ties one setting to one member function. The token is stored with the others, so the
    // observation lasts as long as they do.
    auto on = [&](Property property, void (HomeVC::*handler)()) {
        observers_.push_back(settings.observe(property, [weak, handler] {
            if (auto self = weak.lock()) (self.get()->*handler)();
        }));
    };
    on(Property::themeModeSelected, &HomeVC::themeChanged);
    on(Property::themeColorSelected, &HomeVC::themeChanged);
    on(Property::storedBasicKeypadOrder, &HomeVC::keypadChanged);
    on(Property::isInputAtBottom, &HomeVC::inputRowChanged);
    on(Property::isCurrencySmartRoundingEnabled, &HomeVC::inputRowChanged);
    on(Property::isFocusFilterTempEnabled, &HomeVC::themeChanged);
}

void HomeVC::themeChanged() {
    refreshTheme();
    converterVC_->updateCurrencies(false);
    converterVC_->view()->setNeedsLayout();
}

void HomeVC::keypadChanged() {
    converterVC_->updateCurrencies(false);
    converterVC_->keyboardView()->arrangeKeys();
    converterVC_->view()->setNeedsLayout();
}

void HomeVC::inputRowChanged() {
    auto panel = converterVC_->converterView();
    // The closure holds the panel itself, not this controller. The currencies are refreshed after
    // the move has been started.
    ui::View::animate(0.25, [panel] { panel->updateInputPosition(); });
    converterVC_->updateCurrencies(false);
    converterVC_->view()->setNeedsLayout();
}

// MARK: - theme

void HomeVC::refreshTheme() {
    std::shared_ptr<ui::ViewController> root;
    if (auto delegate = AppDelegate::shared(); delegate && delegate->window())
        root = delegate->window()->rootViewController();
    else if (isViewLoaded() && view()->window())
        root = view()->window()->rootViewController();
    if (root) {
        // The leading `::` picks the free function; without it the member updateDefaultUI(), which
        // takes no argument, would hide it. Only the presented controller and the root's direct
        // children are passed on here.
        if (auto presented = root->presentedViewController()) ::updateDefaultUI(*presented);
        for (const auto& child : root->children())
            ::updateDefaultUI(*child);
    }
    setNeedsStatusBarAppearanceUpdate();
    converterVC_->view()->layoutIfNeeded();
}

void HomeVC::dynamicTextSizeChanged() {
    refreshTheme();
}

void HomeVC::updateDefaultUI() {
    auto& settings = UserDefaultsManager::shared();
    // Mode 1 is the light theme with a white background; any other value gives a near-black one.
    view()->setBackgroundColor(settings.themeModeSelected() == 1 ? graphics::Color{1, 1, 1, 1}
                                                                 : graphics::Color::hsb(0, 0, 0.025, 1));
    if (auto divider = bookmarkContainerView())
        divider->setBackgroundColor(withBrightness(settings.themeColorSelected(), 0.5));
}

bool HomeVC::prefersStatusBarHidden() const {
    return UserDefaultsManager::isStatusBarHidden();
}

ui::StatusBarStyle HomeVC::preferredStatusBarStyle() const {
    return UserDefaultsManager::shared().themeModeSelected() == 1 ? ui::StatusBarStyle::defaultStyle
                                                                  : ui::StatusBarStyle::lightContent;
}

// MARK: - appearance and layout

void HomeVC::viewDidAppear(bool) {
    // The first layout pass ran before the window was key, when no size class could be told.
    updateLayoutForSizeClass();
    // Called on each appearance, not just the first; the walkthrough hook likewise runs again
    // until the setting records it as shown.
    runHook(ShellHooks::shared().migrateLegacyTapeItems, *this);
    if (!UserDefaultsManager::isWelcomeScreenShowed()) runHook(ShellHooks::shared().showWalkthrough, *this);
    ui::ViewController::viewDidAppear(true);
}

void HomeVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    updateLayoutForSizeClass();
}

void HomeVC::viewWillTransitionToSize(ui::Size size, ui::TransitionCoordinator& coordinator) {
    ui::ViewController::viewWillTransitionToSize(size, coordinator);
    auto cover = rotationView();
    // The cover is raised and made opaque before the transition starts, stays opaque while the
    // layout changes beneath it, and is cleared on completion.
    if (auto parent = cover->superview()) parent->bringSubviewToFront(cover.get());
    cover->setAlpha(1);
    coordinator.animateAlongsideTransition([cover] { cover->setAlpha(1); }, [cover] { cover->setAlpha(0); });
}

void HomeVC::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    if (!UserDefaultsManager::followSystemDarkModeEnabled()) return;
    std::weak_ptr<HomeVC> weak = std::static_pointer_cast<HomeVC>(selfController());
    // The style is read when the queued block runs, so several quick changes settle on the last
    // one. Setting the mode, 0 for dark and 1 for light, triggers themeChanged() outside this
    // callback.
    foundation::dispatchMain([weak] {
        auto self = weak.lock();
        if (!self) return;
        bool dark = self->traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
        UserDefaultsManager::shared().setThemeModeSelected(dark ? 0 : 1);
    });
}

void HomeVC::reloadBookmarks() {
    // Returning here also keeps bookmarkVC() from creating a panel that no container would show.
    if (!bookmarkContainerView()) return;
    auto& panel = bookmarkVC();
    panel->reloadData(true, false);
    if (auto table = panel->tableView()) table->reloadData();
}
