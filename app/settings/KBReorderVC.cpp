/*
 * Runs the layout editor's controls around one working copy, tableArray_, which holds the order of
 * the keypad chosen in the segment control. The interface builder makes the views and connects
 * them to the handlers, and the controller keeps only weak references to them. Moves and resets
 * change tableArray_, write it through save() and refresh the reset button's colour. Because
 * save() picks the store by the selected segment, tableArray_ has to be reloaded when the segment
 * changes, or one keypad's order would be stored as the other's. The text size goes straight to
 * the user defaults and is shared by both segments.
 */
#include "app/settings/KBReorderVC.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/HelpPage.hpp"
#include "app/settings/KBCell.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Traits.hpp"

using graphics::FontWeight;

// The interface file "KBReorderVC": the segment control, the key grid, and under it the text size
// stepper with its caption and the reset button.
struct KBReorderVCFile {
    static std::shared_ptr<ui::View> build(KBReorderVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto segments =
            ui::make<ui::SegmentedControl>(std::vector<std::string>{"Default", "Widget/iMessage"});
        segments->setSelectedSegmentIndex(0);
        auto grid = ui::make<ui::CollectionView>();
        auto caption = ui::make<ui::Label>();
        auto stepper = KTStepperControl::make(ui::Rect{0, 0, 120, 32});
        std::vector<std::string> sizes;
        // Gives thirteen entries, "-4" to "0" and then "+1" to "+8"; to_string already writes the
        // minus sign, so only positive sizes need a prefix. An entry's index is the stepper's
        // position: size -4 is position 0 and size 0 is position 4.
        for (int v = KBReorderVC::minimumTextSize; v <= KBReorderVC::maximumTextSize; ++v)
            sizes.push_back(v > 0 ? "+" + std::to_string(v) : std::to_string(v));
        stepper->setDatalist(std::move(sizes));
        stepper->setMinRange(0);
        // A text size has a smallest and a largest step: no wrapping from one to the other.
        stepper->setWraps(false);
        auto reset = ui::make<ui::Button>(ui::Button::Type::custom);
        auto notify = ui::make<ui::Label>();
        addConstrained(*container, {segments, grid, caption, stepper, reset, notify});
        // The container is filled from both ends: the segments hang from the top, the reset button
        // and the stepper row stand on the bottom, and the grid takes whatever height is left
        // between them. The notify label lies over the top of the grid and takes no space of its
        // own.
        ui::LayoutConstraint::activate({
            segments->topAnchor().constraintEqualTo(container->topAnchor(), 12),
            segments->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
            grid->topAnchor().constraintEqualTo(segments->bottomAnchor(), 16),
            grid->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            grid->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            grid->bottomAnchor().constraintEqualTo(stepper->topAnchor(), -16),
            caption->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            caption->centerYAnchor().constraintEqualTo(stepper->centerYAnchor()),
            // Clear of the expand control a sheet keeps at its trailing edge, beside this row.
            stepper->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -44),
            stepper->widthAnchor().constraintEqualToConstant(120),
            stepper->heightAnchor().constraintEqualToConstant(32),
            stepper->bottomAnchor().constraintEqualTo(reset->topAnchor(), -12),
            reset->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
            reset->bottomAnchor().constraintEqualTo(container->bottomAnchor(), -24),
            notify->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
            notify->topAnchor().constraintEqualTo(grid->topAnchor()),
        });
        // The handlers hold the controller weakly. It owns the view tree these controls sit in, so
        // a strong capture would make a cycle and neither would be freed. A call that arrives
        // after the controller is gone does nothing.
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        const auto act = [weak](void (KBReorderVC::*action)()) {
            return [weak, action](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<KBReorderVC>(weak.lock())) ((*s).*action)();
            };
        };
        segments->addTarget(act(&KBReorderVC::segmentControlValueShanged), ui::valueChanged);
        stepper->addTarget(act(&KBReorderVC::stepperValueShanged), ui::valueChanged);
        reset->addTarget(act(&KBReorderVC::resetBtnTapped), ui::touchUpInside);
        owner.segementColontrol_ = segments;
        owner.textSizeLabel_ = caption;
        owner.textSizeStepper_ = stepper;
        owner.resetButton_ = reset;
        owner.notifyLabel_ = notify;
        // This call does more than store the grid: it also loads the basic order, which agrees
        // with segment 0 selected above.
        owner.setCollectionView(grid);
        return root;
    }
};

KBReorderVC::KBReorderVC() : HKModalViewContoller("KBReorderVC") {
    // The function-local static registers the builder once, when the first editor is constructed,
    // however many follow. The name has to equal the one passed to the base class.
    static const bool registered = [] {
        ui::InterfaceFile::add<KBReorderVC>("KBReorderVC", &KBReorderVCFile::build);
        return true;
    }();
    (void)registered;
}

void KBReorderVC::setCollectionView(const std::shared_ptr<ui::CollectionView>& grid) {
    collectionView_ = grid;
    if (!grid) return;
    // Loaded before the data source is set, so the first item count the grid asks for already
    // matches the stored order.
    tableArray_ = UserDefaultsManager::shared().storedBasicKeypadOrder();
    auto self = selfController();
    grid->setDataSource(std::dynamic_pointer_cast<ui::CollectionViewDataSource>(self));
    grid->setDelegate(std::dynamic_pointer_cast<ui::CollectionViewDelegate>(self));
    grid->registerCell(KBCell::reuseIdentifier, [] { return KBCell::make(); });
    grid->setContentInset(ui::EdgeInsets{0, 0, 0, 0});
    // A lifted key is enlarged and follows the finger, so it can reach past the grid's edge; with
    // clipping on it would be cut off there.
    grid->setClipsToBounds(false);
    auto layout = grid->collectionViewLayout();
    layout.minimumInteritemSpacing = collectionViewMinInteritemSpacing;
    layout.minimumLineSpacing = collectionViewMinLineSpacing;
    grid->setCollectionViewLayout(layout);
}

// Turns a text size into the stepper's zero-based position by rounding, clamping to the offered
// sizes and shifting by the minimum. Size 0 gives 0 + 4 = 4, 2.5 rounds to 3 and gives 7, and a
// stored 20 is clamped to 8 and gives 12, the last entry. stepperValueShanged() does the reverse
// shift.
int KBReorderVC::stepperPosition(double textSize) {
    return std::clamp(static_cast<int>(std::lround(textSize)), minimumTextSize, maximumTextSize) -
           minimumTextSize;
}

// Also false when the segment control does not exist, so loading, saving and the defaults then
// fall back to the calculator keypad.
bool KBReorderVC::compact() const {
    auto segments = segementColontrol();
    return segments && segments->selectedSegmentIndex() == 1;
}

void KBReorderVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (topbarTitleLabel())
        topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("Keyboard Layout")));
    if (auto reset = resetButton()) reset->setTitle(foundation::T("Restore Defaults"), ui::stateNormal);
    if (auto segments = segementColontrol()) {
        // Replaces the builder's fixed titles with localised ones. The indices carry meaning:
        // compact() takes segment 1 for the compact keypad.
        segments->setTitle(foundation::T("Default"), 0);
        segments->setTitle(foundation::T("Widget/iMessage"), 1);
    }
    if (auto caption = textSizeLabel_.lock()) caption->setText(foundation::T("Text size"));
    if (auto notify = notifyLabel_.lock()) notify->setAlpha(0);
    std::weak_ptr<ui::ViewController> weak = selfController();
    // One recognizer serves the whole grid, not one for each cell, so reused cells need no gesture
    // setup. The location is converted to grid coordinates because handleLongGesture() looks keys
    // up by it.
    if (auto grid = collectionView())
        grid->addGestureRecognizer(
            std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
                auto s = std::dynamic_pointer_cast<KBReorderVC>(weak.lock());
                if (auto grid = s ? s->collectionView() : nullptr)
                    s->handleLongGesture(g.state(), g.location(grid.get()));
            }));
    // The button starts dimmed, as for an unchanged layout; viewDidAppear() then sets the colour
    // that fits the stored state.
    if (auto reset = resetButton())
        reset->setTitleColor(ThemeManager::tintColor().withAlphaComponent(0.2), ui::stateNormal);
    updateDefaultUI();
}

void KBReorderVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Read again on every appearance, so a size changed elsewhere while the screen was away shows
    // in the stepper.
    if (auto stepper = textSizeStepper())
        stepper->setCurrentValue(stepperPosition(UserDefaultsManager::shared().fontScaleFactor()));
    setOverrideUserInterfaceStyle(UserDefaultsManager::shared().themeModeSelected() == 1
                                      ? ui::UserInterfaceStyle::light
                                      : ui::UserInterfaceStyle::dark);
}

void KBReorderVC::viewDidAppear(bool animated) {
    HKModalViewContoller::viewDidAppear(animated);
    updateResetButton();
}

void KBReorderVC::updateDefaultUI() {
    const auto tint = ThemeManager::tintColor();
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    std::weak_ptr<ui::ViewController> weak = selfController();
    if (auto back = topbarOtherBtn()) {
        back->setTitle(std::string(), ui::stateNormal);
        back->setImage(topBarSymbol("chevron.backward"), ui::stateNormal);
        back->setHidden(false);
        // This method can run many times. Without removing the earlier target, each run would add
        // another and one tap would pop several screens. Token 0 means that none has been added
        // yet.
        if (backToken_) back->removeTarget(backToken_);
        backToken_ = back->addTarget(
            [weak](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<KBReorderVC>(weak.lock())) s->backBtnTapped();
            },
            ui::touchUpInside);
    }
    if (auto help = topbarCloseBtn())
        HelpPage::makeHelpButton(*help, [weak] {
            if (auto s = std::dynamic_pointer_cast<KBReorderVC>(weak.lock())) s->helpBtnTapped();
        });
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    HKModalViewContoller::updateDefaultUI();

    const double scale = UserDefaultsManager::shared().fontScaleFactor();
    if (auto segments = segementColontrol()) {
        segments->setTintColor(tint);
        segments->setSelectedSegmentTintColor(tint);
    }
    if (auto stepper = textSizeStepper()) stepper->setStepperColor(tint);
    if (auto caption = textSizeLabel_.lock()) {
        // The stored size is added to a base of 17 points, so the stepper's range gives captions
        // from 13 to 25 points. The other labels here follow the same rule with their own base.
        caption->setFont(bodyFont(scale + 17, FontWeight::regular, FontWeight::medium));
        caption->setTextColor(ThemeManager::effectiveThemeMode() == ThemeMode::light
                                  ? graphics::Color::white(0.33)
                                  : graphics::Color::white(0.67));
    }
    if (auto reset = resetButton())
        reset->setTitleFont(bodyFont(scale + 10, FontWeight::regular, FontWeight::medium));
    if (auto grid = collectionView()) {
        grid->setBackgroundColor(graphics::Color{0, 0, 0, 0});
        // The keys take their colours and icons from the theme while cells are being filled, so a
        // theme change reaches them only through a reload.
        grid->reloadData();
    }
    if (auto notify = notifyLabel_.lock()) {
        notify->setBackgroundColor(ThemeManager::accentColor());
        notify->setTextColor(ThemeManager::secondaryBackgroundColor());
        notify->setFont(bodyFont(scale + 12, FontWeight::regular, FontWeight::medium));
        notify->setAlpha(0);
    }
}

void KBReorderVC::save() {
    if (compact())
        UserDefaultsManager::setStoredWidgetKeypadOrder(tableArray_);
    else
        UserDefaultsManager::shared().setStoredBasicKeypadOrder(tableArray_);
}

// Takes the key out and puts it back so that it ends up at row `to`, then stores the result at
// once. With keys a, b, c, d, moving row 0 to row 2 leaves b, c, d after the erase and gives b, c,
// a, d. A source row outside the list changes nothing and saves nothing.
void KBReorderVC::moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) {
    const int count = static_cast<int>(tableArray_.size());
    if (from.row < 0 || from.row >= count) return;
    const auto id = tableArray_[static_cast<std::size_t>(from.row)];
    tableArray_.erase(tableArray_.begin() + from.row);
    // `count` was taken before the erase, so count - 1 is now the list's size and inserting there
    // appends. Any larger target row is pulled back to that end position.
    const int at = std::clamp(to.row, 0, count - 1);
    tableArray_.insert(tableArray_.begin() + at, id);
    save();
    updateResetButton();
}

// Swaps the working copy for the order of the newly chosen keypad. Nothing needs saving first,
// since each move and reset has already been stored under the segment it was made in.
void KBReorderVC::segmentControlValueShanged() {
    tableArray_ = compact() ? UserDefaultsManager::storedWidgetKeypadOrder()
                            : UserDefaultsManager::shared().storedBasicKeypadOrder();
    if (auto grid = collectionView()) grid->reloadData();
    updateResetButton();
    FeedbackManager::shared().play(0);
}

void KBReorderVC::stepperValueShanged() {
    auto& settings = UserDefaultsManager::shared();
    // The position counts from 0, so adding the minimum gives the size back: position 4 stores 0
    // and position 12 stores 8.
    if (auto stepper = textSizeStepper())
        settings.setFontScaleFactor(stepper->currentValue() + minimumTextSize);
    // The theme mode is written back unchanged; the call is made for what the setter does, not for
    // a new value.
    settings.setThemeModeSelected(settings.themeModeSelected());
    updateResetButton();
}

// Restores the order of the shown keypad only, leaving the other keypad's stored order alone, but
// the text size it sets to 0 applies to both. The stepper is moved by hand to position 4 because
// it does not follow the stored size by itself.
void KBReorderVC::resetBtnTapped() {
    tableArray_ = compact() ? defaultWidgetKeypadOrder() : defaultBasicKeypadOrder();
    save();
    if (auto grid = collectionView()) grid->reloadData();
    auto& settings = UserDefaultsManager::shared();
    settings.setFontScaleFactor(0);
    if (auto stepper = textSizeStepper())
        stepper->setCurrentValue(stepperPosition(settings.fontScaleFactor()));
    updateResetButton();
    settings.setThemeModeSelected(settings.themeModeSelected());
    FeedbackManager::shared().play(0);
}

// Shows the tint at full strength when there is something to restore, and at 0.2 alpha when the
// shown order equals its defaults and the text size is 0. Only the colour changes: a dimmed button
// can still be tapped. Call it after every change to the order, the segment or the text size.
void KBReorderVC::updateResetButton() {
    const auto& defaults = compact() ? defaultWidgetKeypadOrder() : defaultBasicKeypadOrder();
    const bool atDefaults = tableArray_ == defaults && UserDefaultsManager::shared().fontScaleFactor() == 0;
    const auto tint = ThemeManager::tintColor();
    if (auto reset = resetButton())
        reset->setTitleColor(atDefaults ? tint.withAlphaComponent(0.2) : tint, ui::stateNormal);
}

void KBReorderVC::helpBtnTapped() {
    HelpPage::show(*this, foundation::localizedCapitalized(foundation::T("Keypad Title")),
                   foundation::T("Longpress and drag to reorder"), "layout", [](KTWalkThroughView& page) {
                       // Three draws between 0 and 1 give the page control a new random opaque
                       // background each time the help opens.
                       const double red = drand48(), green = drand48(), blue = drand48();
                       page.pageControl()->setBackgroundColor(graphics::Color::rgb(red, green, blue, 1));
                   });
}

void KBReorderVC::backBtnTapped() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}
