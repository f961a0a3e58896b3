/*
 * Builds and runs the search bar, top-bar buttons and keyboard bar around a picker's list. The
 * static build makes the views and fills the weak outlets, and connect then wires them to the
 * screen; the other methods lock those outlets on each call and skip what has gone. Buttons and
 * the keyboard bar belong to the instance, because they are made once and updated later. Showing
 * the search bar changes the list's insets and offset, the sheet's mode and the focus together.
 */
#include "app/pickers/PickerChrome.hpp"

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

std::shared_ptr<ui::View> PickerChrome::build(HKModalViewContoller& owner, PickerOutlets& outlets) {
    auto [root, container] = makeScreenRoot(owner);
    auto collection = ui::make<ui::CollectionView>();
    auto blur = ui::make<ui::View>();
    auto search = ui::make<ui::TextField>();
    auto divider = ui::make<ui::View>();
    // The blur view is added after the list, so it lies on top and the list scrolls beneath it.
    addConstrained(*container, {collection, blur});
    addConstrained(*blur, {search, divider});
    // The list fills the whole container, bar area included, which is why toggleSearchBar has to
    // inset it. The 36-point field centred in the 56-point bar leaves 10 points above and below.
    ui::LayoutConstraint::activate({
        collection->topAnchor().constraintEqualTo(container->topAnchor()),
        collection->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        collection->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        collection->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        blur->topAnchor().constraintEqualTo(container->topAnchor()),
        blur->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        blur->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        blur->heightAnchor().constraintEqualToConstant(56),
        search->leadingAnchor().constraintEqualTo(blur->leadingAnchor(), 20),
        search->trailingAnchor().constraintEqualTo(blur->trailingAnchor(), -20),
        search->centerYAnchor().constraintEqualTo(blur->centerYAnchor()),
        search->heightAnchor().constraintEqualToConstant(36),
        divider->leadingAnchor().constraintEqualTo(blur->leadingAnchor()),
        divider->trailingAnchor().constraintEqualTo(blur->trailingAnchor()),
        divider->bottomAnchor().constraintEqualTo(blur->bottomAnchor()),
        divider->heightAnchor().constraintEqualToConstant(1),
    });
    // The outlets are weak, so once this returns it is the view tree that keeps these views alive.
    // The caller must hold on to the returned root.
    outlets = PickerOutlets{collection, blur, search, divider};
    return root;
}

// Can be called again whenever the screen's place may have changed: the left button is rewired
// each time, while the extra search button is made once and then only shown or hidden.
void PickerChrome::applyButtons(HKModalViewContoller& screen, std::function<void()> search) {
    const auto& other = screen.topbarOtherBtn();
    const auto& close = screen.topbarCloseBtn();
    if (!other || !close) return;
    const auto tap = [search](ui::Control&) { search(); };
    other->setTitle(std::string(), ui::stateNormal);
    close->setTitle(std::string(), ui::stateNormal);
    // Drops the action from the previous call. Without this, one tap would run the old and the new
    // action together, for example a search and a pop.
    if (otherToken_) other->removeTarget(otherToken_);
    other->setHidden(false);
    // Decides the whole layout: the only screen gets search and close, and a pushed one gets back
    // and search.
    const bool root = isOnlyScreen(screen);
    if (root) {
        other->setImage(topBarSymbol("magnifyingglass"), ui::stateNormal);
        otherToken_ = other->addTarget(tap, ui::touchUpInside);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
    } else {
        other->setImage(topBarSymbol("chevron.backward"), ui::stateNormal);
        // Weak, so the button's action does not keep the controller alive; a tap after it has gone
        // does nothing.
        std::weak_ptr<ui::ViewController> weak = screen.selfController();
        otherToken_ = other->addTarget(
            [weak](ui::Control&) {
                if (auto s = weak.lock())
                    if (auto* nav = s->navigationController()) nav->popViewController(true);
            },
            ui::touchUpInside);
    }
    // Hidden and not removed, because the search button below is centred on it.
    close->setHidden(!root);
    // Made on the first call that finds a top bar. It keeps the `search` passed in that call, so
    // later calls should pass a callback with the same effect.
    if (!searchBtn_ && screen.topbarContainerView()) {
        searchBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
        searchBtn_->setAccessibilityIdentifier("SearchButton");
        screen.topbarContainerView()->addSubview(searchBtn_);
        searchBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({
            searchBtn_->centerXAnchor().constraintEqualTo(close->centerXAnchor()),
            searchBtn_->centerYAnchor().constraintEqualTo(close->centerYAnchor()),
            searchBtn_->widthAnchor().constraintEqualToConstant(44),
            searchBtn_->heightAnchor().constraintEqualToConstant(44),
        });
        searchBtn_->addTarget(tap, ui::touchUpInside);
    }
    if (searchBtn_) {
        searchBtn_->setImage(topBarSymbol("magnifyingglass"), ui::stateNormal);
        // As the only screen, the left button already offers search, so this one would be a
        // duplicate.
        searchBtn_->setHidden(root);
    }
}

// The bar's hidden flag is the only record of whether search is open: it is read once at the
// start, and every later step follows from that value.
bool PickerChrome::toggleSearchBar(HKModalViewContoller& screen, const PickerOutlets& outlets) {
    auto blur = outlets.searchBarBlurView.lock();
    auto cv = outlets.collectionView.lock();
    // False also stands for "nothing done" when the bar or the list has gone.
    if (!blur || !cv) return false;
    const bool wasHidden = blur->isHidden();
    if (wasHidden)
        screen.setPresentMode(UserDefaultsManager::isShowModalFullscreen() ? HKModalPresentMode::normal
                                                                           : HKModalPresentMode::fullScreen);
    else
        screen.setPresentMode(HKModalPresentMode::normal);
    screen.togglePresentMode(false);
    blur->setHidden(!wasHidden);
    // Starts from the current inset, so the left and right values are kept.
    auto inset = cv->contentInset();
    // Opening reserves the bar's laid-out height, 56 points by the constraint in build, and
    // closing gives it back. The bottom inset is 50 either way.
    inset.top = wasHidden ? blur->bounds().size.height : 0;
    inset.bottom = 50;
    // Has to come before the scroll below, which reads the adjusted inset. With a top inset of 56
    // and nothing added by the system, the list scrolls to y = -56.
    cv->setContentInset(inset);
    // The top with the new inset: the first row (or the results' header) stands below the bar.
    cv->setContentOffset({cv->contentOffset().x, -cv->adjustedContentInset().top}, true);
    screen.view()->layoutIfNeeded();
    screen.updateDefaultUI();
    // Focus comes last, when the bar holding the field is already visible and laid out.
    if (auto field = outlets.searchBar.lock()) {
        if (wasHidden)
            field->becomeFirstResponder();
        else
            field->resignFirstResponder();
    }
    // The flag was flipped above, so having been hidden means being shown now.
    return wasHidden;
}

// Unlike toggleSearchBar, this leaves the bar, its text and the list's insets as they are, so the
// results stay on screen while the keyboard goes.
void PickerChrome::dismissKeyboard(HKModalViewContoller& screen, const PickerOutlets& outlets) {
    if (auto field = outlets.searchBar.lock()) field->resignFirstResponder();
    screen.setPresentMode(UserDefaultsManager::isShowModalFullscreen() ? HKModalPresentMode::fullScreen
                                                                       : HKModalPresentMode::normal);
    screen.togglePresentMode(false);
}

void PickerChrome::installKeyboardBar(const PickerOutlets& outlets, std::function<void()> dismiss) {
    // The first call wins: a later one neither replaces `dismiss` nor attaches the bar to another
    // field. Call this once the outlets are filled.
    if (kbAccessoryView_) return;
    kbAccessoryView_ = ui::make<ui::View>(ui::Rect{0, 0, 150, 50});
    kbDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::system);
    kbDismissBtn_->setAccessibilityIdentifier("DismissKeyboardButton");
    kbDismissBtn_->setTitle(foundation::T("Dismiss"), ui::stateNormal);
    addConstrained(*kbAccessoryView_, {kbDismissBtn_});
    ui::LayoutConstraint::activate({
        kbDismissBtn_->trailingAnchor().constraintEqualTo(kbAccessoryView_->trailingAnchor(), -10),
        kbDismissBtn_->topAnchor().constraintEqualTo(kbAccessoryView_->topAnchor()),
        kbDismissBtn_->bottomAnchor().constraintEqualTo(kbAccessoryView_->bottomAnchor()),
    });
    // `dismiss` must not be empty, since a tap calls it unchecked.
    kbDismissBtn_->addTarget([dismiss = std::move(dismiss)](ui::Control&) { dismiss(); }, ui::touchUpInside);
    // The accessory view is also held by this object, so it stays available for theming.
    if (auto field = outlets.searchBar.lock()) field->setInputAccessoryView(kbAccessoryView_);
}

void PickerChrome::applyKeyboardBarTheme(bool light, double fontScaleFactor) {
    // Does nothing before installKeyboardBar. The view and the button are made together, so this
    // one check covers both.
    if (!kbAccessoryView_) return;
    kbAccessoryView_->setBackgroundColor(light ? graphics::Color::hsb(0.59, 0.05, 0.83)
                                               : graphics::Color::hsb(0, 0, 0.08));
    kbDismissBtn_->setTitleFont(
        bodyFont(14 + fontScaleFactor, graphics::FontWeight::regular, graphics::FontWeight::medium));
    kbDismissBtn_->setTitleColor(ThemeManager::tintColor(), ui::stateNormal);
}

// Sets colours and the placeholder only, so it can be repeated on each theme change. Each outlet
// is checked separately, and a missing one does not stop the rest.
void PickerChrome::applyTheme(HKModalViewContoller& screen, const PickerOutlets& outlets, bool light,
                              bool fromExtension) {
    if (auto blur = outlets.searchBarBlurView.lock())
        blur->setBackgroundColor(light ? graphics::Color::white(0.97, 0.95)
                                       : graphics::Color::white(0.08, 0.95));
    if (auto divider = outlets.searchBarDividerView.lock())
        divider->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    if (auto field = outlets.searchBar.lock()) {
        field->setBackgroundColor(ThemeManager::secondaryBackgroundColor());
        field->setTextColor(ThemeManager::textColor());
        field->setPlaceholder(foundation::T("Search"));
    }
    // Inside the app the container and top bar keep the colours they already have; only the
    // extension goes on from here.
    if (!fromExtension) return;
    const auto grouped = light ? graphics::Color::rgb(0.95, 0.95, 0.97) : graphics::Color::black();
    if (auto container = screen.mainContainerView()) container->setBackgroundColor(grouped);
    if (screen.topbarContainerView()) screen.topbarContainerView()->setBackgroundColor(grouped);
}

// Meant to run once after build: every further call would add another pair of targets to the
// field, and each edit would then be reported twice.
void PickerChrome::connect(HKModalViewContoller& screen, const PickerOutlets& outlets,
                           std::function<void(const std::string&)> searchChanged) {
    auto self = screen.selfController();
    if (auto cv = outlets.collectionView.lock()) {
        // The cast gives null if the screen does not implement the interface, so a picker has to
        // derive from both the data source and the delegate for its list to work.
        cv->setDataSource(std::dynamic_pointer_cast<ui::CollectionViewDataSource>(self));
        cv->setDelegate(std::dynamic_pointer_cast<ui::CollectionViewDelegate>(self));
    }
    // Also sets the starting state for toggleSearchBar, whose first call therefore opens the bar.
    if (auto blur = outlets.searchBarBlurView.lock()) blur->setHidden(true);
    if (auto field = outlets.searchBar.lock()) {
        field->addTarget(
            [searchChanged = std::move(searchChanged)](ui::Control& c) {
                if (auto* f = dynamic_cast<ui::TextField*>(&c)) searchChanged(f->text());
            },
            ui::editingChanged);
        // Typing expands the sheet to full height.
        std::weak_ptr<ui::ViewController> weak = self;
        // The field sits in the screen's own view tree, so a strong capture here would form a
        // cycle; hence the weak pointer.
        field->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<HKModalViewContoller>(weak.lock())) {
                    s->setPresentMode(HKModalPresentMode::fullScreen);
                    s->togglePresentMode(false);
                }
            },
            ui::editingDidBegin);
    }
}

// The caller owns the returned index and still has to place it with placeIndex. The index holds
// both callbacks, so neither should own the index or its owner strongly.
std::shared_ptr<KTCollectionViewIndex> PickerChrome::makeIndex(std::function<void()> changed,
                                                               std::function<void()> finished) {
    auto index = ui::make<KTCollectionViewIndex>();
    index->addTarget([changed = std::move(changed)](ui::Control&) { changed(); }, ui::valueChanged);
    // The end of a drag is taken from touchCancel, the one event that triggers `finished`.
    index->addTarget([finished = std::move(finished)](ui::Control&) { finished(); }, ui::touchCancel);
    return index;
}

// Both distances are given as positive numbers: with `top` 60 and `bottom` 50 the index runs from
// 60 below the safe top to 50 above the safe bottom. No width is set here, so it has to come from
// the index itself.
void PickerChrome::placeIndex(ui::View& container, const std::shared_ptr<KTCollectionViewIndex>& index,
                              double top, double bottom) {
    container.addSubview(index);
    // Otherwise constraints derived from its frame would conflict with those below.
    index->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto& safe = container.safeAreaLayoutGuide();
    ui::LayoutConstraint::activate({
        index->topAnchor().constraintEqualTo(safe.topAnchor(), top),
        index->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -bottom),
        index->trailingAnchor().constraintEqualTo(safe.trailingAnchor(), -3),
    });
}
