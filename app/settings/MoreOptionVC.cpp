/*
 * Builds the options screen as a scrolling stack of titled rows and ties each control to a stored
 * setting. The builder collects labels, switches and arrow buttons into lists, so that
 * updateDefaultUI() and viewWillAppear() can restyle them together. updateDefaultUI() also copies
 * the stored settings into the switches. The switch handlers then flip the stored value and do not
 * read the switch, so the two agree only as long as the switches were set from the store first.
 * Rows that lead further push another screen on the navigation controller.
 */
#include "app/settings/MoreOptionVC.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKLabelWithTextInsets.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/Device.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/TransactionFee.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/AlternateIconService.hpp"
#include "app/settings/AppIconArt.hpp"
#include "app/settings/SettingsRow.hpp"
#include "app/settings/TableVC.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"

using graphics::FontWeight;

namespace {

// Looks the key up in the string table first and capitalises the translation, so the key itself
// has to be passed exactly as the table spells it.
std::string capitalised(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

} // namespace

// The interface file "MoreOptionVC": a scroll view over a stack of rows.
struct MoreOptionVCFile {
    // Rows appear in the order they are added here, so moving a call moves its row on the screen.
    static std::shared_ptr<ui::View> build(MoreOptionVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto [scroll, stack] = SettingsRow::scrollingStack(*container);
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        // Turns a method into a control callback that holds the screen weakly. The screen owns the
        // controls, so a strong capture would keep both alive for good.
        const auto act = [weak](void (MoreOptionVC::*action)()) {
            return [weak, action](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<MoreOptionVC>(weak.lock())) ((*s).*action)();
            };
        };
        // Each row goes through here, so its label lands in allLargeLabels_ and gets the shared
        // font and grey in updateDefaultUI(). A label left out of that list would not follow the
        // text size or the theme.
        const auto add = [&](const std::string& title, const std::shared_ptr<ui::View>& control,
                             ui::Size size = {}) {
            auto row = SettingsRow::make(title, control, size);
            stack->addArrangedSubview(row.view);
            owner.allLargeLabels_.push_back(row.label);
            return row;
        };
        // Makes a switch row and returns the switch together with its row, since some callers also
        // keep the row's view or label.
        const auto toggle = [&](const std::string& title, void (MoreOptionVC::*action)()) {
            auto s = ui::make<ui::Switch>();
            s->addTarget(act(action), ui::valueChanged);
            owner.allUISwitch_.push_back(s);
            return std::pair{s, add(title, s)};
        };
        // Makes a row that opens another screen. The button has no face yet; updateDefaultUI()
        // gives every button in allArrowBtns_ its chevron.
        const auto entry = [&](const std::string& title, void (MoreOptionVC::*action)()) {
            auto b = ui::make<ui::Button>(ui::Button::Type::custom);
            b->addTarget(act(action), ui::touchUpInside);
            owner.allArrowBtns_.push_back(b);
            return add(title, b, {24, 24});
        };

        auto icon = ui::make<KTAppIconButton>(ui::Rect{0, 0, 36, 36});
        icon->addTarget(act(&MoreOptionVC::appIconBtnTapped), ui::touchUpInside);
        const auto iconRow = add(capitalised("App Icon"), icon, {36, 36});
        auto fee = ui::make<ui::TextField>();
        fee->setTextAlignment(graphics::TextAlignment::right);
        fee->setKeyboardType(ui::KeyboardType::decimalPad);
        add(capitalised("Transaction Fees"), fee, {120, 36});
        // Why a typed fee was refused, right under the field; folded away while there is none.
        auto feeNote = ui::make<HKLabelWithTextInsets>();
        // The note is styled apart from the row labels, with its own smaller font, so it is not
        // added to allLargeLabels_.
        feeNote->setAccessibilityIdentifier("feeNoteLabel");
        feeNote->setTextAlignment(graphics::TextAlignment::right);
        feeNote->setTextInsets({0, 20, 10, 20});
        feeNote->setHidden(true);
        stack->addArrangedSubview(feeNote);
        entry(capitalised("Currencies"), &MoreOptionVC::favCurrencyBtnTapped);
        entry(capitalised("Update Frequency"), &MoreOptionVC::updateFreqBtnTapped);
        entry(capitalised("Cash denominations"), &MoreOptionVC::denominationBtnTapped);
        entry(capitalised("Font"), &MoreOptionVC::fontTypeBtnTapped);
        auto [top, topRow] = toggle(capitalised("Top Input Row"), &MoreOptionVC::inputAtTopValueChanged);
        auto [cursor, cursorRow] = toggle(capitalised("Show cursor"), &MoreOptionVC::inputCursorValueChanged);
        auto [start, startRow] = toggle(capitalised("Start Clear"), &MoreOptionVC::startWithValueChanged);
        auto [rounding, roundingRow] =
            toggle(capitalised("Currency Rounding"), &MoreOptionVC::currencyRoundingValueChanged);
        auto [labels, labelsRow] =
            toggle(foundation::T("Show 3D Touch Label"), &MoreOptionVC::threeDTouchHelpValueChanged);
        auto [haptic, hapticRow] = toggle(capitalised("Haptic Feedback"), &MoreOptionVC::hapticValueChanged);
        auto [lock, lockRow] =
            toggle(foundation::T("Passcode"), &MoreOptionVC::authenticationNeededValueChanged);
        auto [sync, syncRow] = toggle(foundation::T("iCloud Sync"), &MoreOptionVC::iCloudSyncValueChanged);
        sync->setAccessibilityIdentifier("iCloudSyncSwitch");
        // This row is made by its own class and not by the helper above, so its view and label
        // have to be added to the stack and the list by hand.
        owner.syncFolderRow_ = SyncFolderRow::make(owner.selfController());
        stack->addArrangedSubview(owner.syncFolderRow_->view());
        owner.allLargeLabels_.push_back(owner.syncFolderRow_->titleLabel());

        owner.scrollView_ = scroll;
        owner.scrollViewContents_ = stack;
        owner.appIconStackView_ = iconRow.view;
        owner.appIconBtn_ = icon;
        owner.taxTextField_ = fee;
        owner.feeNoteLabel_ = feeNote;
        owner.inputAtTopSwitch_ = top;
        owner.inputCursorSwitch_ = cursor;
        owner.startWithSwitch_ = start;
        owner.currencyRoundingSwitch_ = rounding;
        owner.threeDTouchHelpSwitch_ = labels;
        owner.hapticSwitch_ = haptic;
        owner.hapticStackView_ = hapticRow.view;
        owner.authenticationSwitch_ = lock;
        owner.privateLabel_ = lockRow.label;
        owner.iCloudSyncSwitch_ = sync;
        // The fee field reports its editing to the screen itself, which is cast to the delegate
        // interface.
        fee->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(owner.selfController()));
        return root;
    }
};

MoreOptionVC::MoreOptionVC() : HKModalViewContoller("MoreOptionVC") {
    // Registers the builder once for all instances, under the same name that the base class is
    // given.
    static const bool registered = [] {
        ui::InterfaceFile::add<MoreOptionVC>("MoreOptionVC", &MoreOptionVCFile::build);
        return true;
    }();
    (void)registered;
}

const std::shared_ptr<AppIconVC>& MoreOptionVC::appIconVC() {
    // Made on first use and then kept, so each later tap pushes the same icon screen. The currency
    // and table screens are made anew for each tap.
    if (!appIconVC_) appIconVC_ = std::make_shared<AppIconVC>();
    return appIconVC_;
}

void MoreOptionVC::viewDidLoad() {
    std::weak_ptr<ui::ViewController> weak = selfController();
    // The button is made before the base class loads the view, so it is there for any styling done
    // from then on; updateDefaultUI() skips the button and its bar while they do not exist.
    kbDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    kbDismissBtn_->setTitle(foundation::T("Done"), ui::stateNormal);
    kbDismissBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<MoreOptionVC>(weak.lock())) s->dismissKBBtnTapped();
        },
        ui::touchUpInside);
    HKModalViewContoller::viewDidLoad();
    if (topbarTitleLabel()) topbarTitleLabel()->setText(capitalised("More Options"));
    if (auto label = privateLabel()) {
        // Face ID is tested first. A device with neither keeps the "Passcode" title that the
        // builder gave the row.
        if (hasFaceID())
            label->setText(foundation::T("FaceID"));
        else if (hasTouchID())
            label->setText(foundation::T("TouchID"));
    }
    // The keyboard's bar: a flexible space, then "Done".
    kbToolbar_ = ui::make<ui::View>(ui::Rect{0, 0, 320, 44});
    addConstrained(*kbToolbar_, {kbDismissBtn_});
    ui::LayoutConstraint::activate({
        kbDismissBtn_->trailingAnchor().constraintEqualTo(kbToolbar_->trailingAnchor(), -16),
        kbDismissBtn_->centerYAnchor().constraintEqualTo(kbToolbar_->centerYAnchor()),
    });
    // As the field's accessory view, the bar comes and goes with the keyboard. The decimal pad has
    // no return key, so "Done" is the way to close it.
    if (auto field = taxTextField()) field->setInputAccessoryView(kbToolbar_);
    if (auto row = appIconStackView_.lock()) row->setHidden(false);
    // Called once the bar and the field are in place, so this pass can style them all.
    updateDefaultUI();
    // On a pad the haptic row is only hidden: its switch still exists and is still set from the
    // store.
    if (isPadIdiom())
        if (auto row = hapticStackView()) row->setHidden(true);
}

void MoreOptionVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    const auto tint = ThemeManager::tintColor();
    // The tint is applied on every appearance, so a colour changed on another screen shows on
    // return.
    for (const auto& s : allUISwitch_) {
        s->setOnTintColor(tint);
        s->setTintColor(tint);
    }
    if (auto icon = appIconBtn()) {
        // With no alternate icon set, the first name in the list stands for the current icon. As
        // this runs on each appearance, an icon chosen on the pushed screen shows here when the
        // user comes back.
        const auto name = AlternateIconService::shared().alternateIconName().value_or(appIconNames().front());
        icon->setImage(AppIconArt::named(name, 36, ui::Screen::main().scale), ui::stateNormal);
        icon->setSelectedBorderColor(tint);
        icon->updateBorder();
        // The icon shown here is the one in use, so it always gets the thick tinted border. The
        // setter only stores the flag; updateBorder() has to follow for it to be drawn.
        icon->setIconSelected(true);
        icon->updateBorder();
    }
}

void MoreOptionVC::viewDidLayoutSubviews() {
    HKModalViewContoller::viewDidLayoutSubviews();
    auto scroll = scrollView();
    auto stack = scrollViewContents();
    // Repeated on each layout pass, so the content fits again after the view changes size.
    if (scroll && stack) SettingsRow::placeContent(*scroll, *stack);
}

void MoreOptionVC::viewDidAppear(bool animated) {
    HKModalViewContoller::viewDidAppear(animated);
}

void MoreOptionVC::viewDidDisappear(bool animated) {
    HKModalViewContoller::viewDidDisappear(animated);
    // Ends an edit that is still open when the screen goes away, so that the field does not keep
    // the keyboard.
    if (auto field = taxTextField(); field && field->isEditing()) field->resignFirstResponder();
}

// Brings the whole screen in line with the theme, the text size and the stored settings. It can
// run at any time after loading, and each control is checked first, so a missing one is simply
// passed over.
void MoreOptionVC::updateDefaultUI() {
    const auto tint = ThemeManager::tintColor();
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    applyCloseOrBackButtons(*this, backToken_);
    HKModalViewContoller::updateDefaultUI();

    auto& settings = UserDefaultsManager::shared();
    const double scale = settings.fontScaleFactor();
    const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
    const auto grey = light ? graphics::Color::white(0.33) : graphics::Color::white(0.67);
    // The stored text size is added to 17 points: a size of -4 gives 13 and a size of 8 gives 25.
    // The fee field uses this same font, so it matches the row titles.
    const auto font = bodyFont(17 + scale, FontWeight::regular, FontWeight::medium);
    for (const auto& l : allLargeLabels_) {
        l->setFont(font);
        l->setTextColor(grey);
    }
    if (kbToolbar_)
        kbToolbar_->setBackgroundColor(settings.themeModeSelected() == 1
                                           ? graphics::Color::hsb(0.6, 0.05, 0.86)
                                           : graphics::Color::black());
    if (kbDismissBtn_) {
        const auto contrast = ThemeManager::contrastTextColor();
        kbDismissBtn_->setTitleFont(bodyFont(14 + scale, FontWeight::regular, FontWeight::medium));
        kbDismissBtn_->setTitleColor(contrast, ui::stateNormal);
        kbDismissBtn_->setTitleColor(contrast.withAlphaComponent(0.5), ui::stateHighlighted);
    }
    if (auto note = feeNoteLabel()) {
        note->setFont(bodyFont(12 + scale, FontWeight::regular, FontWeight::medium));
        note->setTextColor(grey);
    }
    if (auto field = taxTextField()) {
        const auto background = view()->backgroundColor();
        // The field's tint is chosen to stand out against the screen's background; with no
        // background colour the field is left without a tint of its own.
        field->setTintColor(background ? std::optional(contrastingTextColor(*background)) : std::nullopt);
        field->setFont(font);
        field->setTextColor(tint);
    }
    if (auto s = inputAtTopSwitch()) s->setOn(settings.isInputAtBottom());
    if (auto s = inputCursorSwitch()) s->setOn(UserDefaultsManager::isShowCursor());
    if (auto s = startWithSwitch()) s->setOn(UserDefaultsManager::isStartWithZero());
    if (auto s = iCloudSyncSwitch()) s->setOn(UserDefaultsManager::isiCloudSyncEnabled());
    if (syncFolderRow_) syncFolderRow_->refresh();
    // The stored flag says that the label is hidden while the switch says that it is shown, hence
    // the negation: a stored true puts the switch off.
    if (auto s = threeDTouchHelpSwitch()) s->setOn(!UserDefaultsManager::is3DTouchHelpHidden());
    if (auto s = currencyRoundingSwitch()) s->setOn(UserDefaultsManager::isCurrencyRoundingEnabled());
    if (auto s = authenticationSwitch()) s->setOn(UserDefaultsManager::isHidePrivateEnabled());
    if (auto s = hapticSwitch()) s->setOn(UserDefaultsManager::isHapticEnabled());
    showFee();
    for (const auto& b : allArrowBtns_) {
        b->setTitle(std::string(), ui::stateNormal);
        b->setImage(topBarSymbol("chevron.forward"), ui::stateNormal);
    }
}

// Writes the theme mode back unchanged, for what the setter does and not for the value. Handlers
// call it after storing a setting, so that whatever the setter sets off already finds the new
// value.
void MoreOptionVC::pokeTheme() {
    auto& settings = UserDefaultsManager::shared();
    settings.setThemeModeSelected(settings.themeModeSelected());
}

void MoreOptionVC::inputAtTopValueChanged() {
    FeedbackManager::shared().play(16);
    auto& settings = UserDefaultsManager::shared();
    settings.setIsInputAtBottom(!settings.isInputAtBottom());
}

void MoreOptionVC::inputCursorValueChanged() {
    FeedbackManager::shared().play(16);
    // Reads the stored flag, negates it and writes it under a literal key. The toggle works only
    // as long as isShowCursor() reads that same key.
    UserDefaultsManager::shared().appGroupDefaults().setBool(!UserDefaultsManager::isShowCursor(),
                                                             "isShowCursor");
    pokeTheme();
}

void MoreOptionVC::startWithValueChanged() {
    FeedbackManager::shared().play(16);
    // Works like the cursor toggle, with its own key, but leaves the theme mode alone.
    UserDefaultsManager::shared().appGroupDefaults().setBool(!UserDefaultsManager::isStartWithZero(),
                                                             "isStartWithZero");
}

void MoreOptionVC::threeDTouchHelpValueChanged() {
    // Flipping the hidden flag matches the negated switch: from hidden (switch off), a tap stores
    // false and the label counts as shown.
    UserDefaultsManager::setIs3DTouchHelpHidden(!UserDefaultsManager::is3DTouchHelpHidden());
    FeedbackManager::shared().play(16);
    pokeTheme();
}

void MoreOptionVC::currencyRoundingValueChanged() {
    FeedbackManager::shared().play(16);
    UserDefaultsManager::setIsCurrencyRoundingEnabled(!UserDefaultsManager::isCurrencyRoundingEnabled());
    pokeTheme();
}

void MoreOptionVC::hapticValueChanged() {
    // Stored before the feedback is played, so play() already runs under the new setting.
    UserDefaultsManager::setIsHapticEnabled(!UserDefaultsManager::isHapticEnabled());
    FeedbackManager::shared().play(16);
    pokeTheme();
}

void MoreOptionVC::appIconBtnTapped() {
    // Without a navigation controller nothing is pushed, but the feedback still plays.
    if (auto* nav = navigationController()) nav->pushViewController(appIconVC(), true);
    FeedbackManager::shared().play(8);
}

void MoreOptionVC::favCurrencyBtnTapped() {
    auto picker = std::make_shared<CurrencyVC>();
    // Opens the currency list with selection mode none, set before the push so that the screen
    // appears in that mode.
    picker->setSelectionMode(SelectionMode::none);
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

// Shared way to open one of the table screens. The mode is set before loadTableData(), so the rows
// are loaded with it in place, and both come before the push, so the list is filled when it slides
// in.
void MoreOptionVC::openList(TableMode mode) {
    auto list = std::make_shared<TableVC>();
    list->setTableMode(mode);
    list->loadTableData();
    if (auto* nav = navigationController()) nav->pushViewController(list, true);
    FeedbackManager::shared().play(8);
}

void MoreOptionVC::backBtnTapped() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}
