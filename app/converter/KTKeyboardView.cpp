/*
 * Builds the keypad, wires its keys and places them, then passes their touches on to the delegate.
 * loadFromNib runs the setup in a fixed order, since key titles choose the actions and placing the
 * keys clears the popups that the appearance pass then builds. After that, a touch goes through a
 * weak handler from action() to a key method, which picks the operation and its value and hands
 * both to send(). Rearranging goes through arrangeKeys, which repeats the placing and rebuilds the
 * popups.
 */
#include "app/converter/KTKeyboardView.hpp"

#include <cmath>

#include "app/converter/KeypadArrangement.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/ui/BasicAnimation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"

namespace {

// A key without a normal title reads as an empty string, which matches no branch in setupKeys.
std::string titleOf(const ui::Button& key) {
    return key.title(ui::stateNormal).value_or("");
}

} // namespace

// Setup is a second step because loadFromNib calls self<KTKeyboardView>(), which needs the shared
// pointer made here to own the object first.
std::shared_ptr<KTKeyboardView> KTKeyboardView::make(ui::Rect frame) {
    auto keypad = std::make_shared<KTKeyboardView>(frame);
    keypad->loadFromNib();
    return keypad;
}

// Sets only the frame. Until loadFromNib has run, the outlets are null and numberBtns_ is empty,
// so keyWithId("7") would throw from at().
KTKeyboardView::KTKeyboardView(ui::Rect frame) : ui::View(frame) {}

void KTKeyboardView::setKeypadBackgroundColor(std::optional<graphics::Color> color) {
    setBackgroundColor(color);
    // The content view is null before loadFromNib, so a colour set that early reaches only the
    // keypad itself.
    if (contentView_) contentView_->setBackgroundColor(color);
}

void KTKeyboardView::loadFromNib() {
    buildInterface();
    // The content starts at the keypad's full size, and the flexible mask keeps it filling the
    // keypad through later resizes.
    contentView_->setFrame(bounds());
    contentView_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    addSubview(contentView_);
    // The keypad holds the key and the key its recognizer, so a strong capture here would close a
    // cycle and keep the keypad alive.
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    auto clear = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto keypad = weak.lock()) keypad->clearLongGestureWithGesture(g);
    });
    backSpaceBtn_->addGestureRecognizer(clear);
    foundation::NumberFormatter formatter;
    // The separator must be on the key before setupKeys runs, because that method picks each key's
    // action by its title.
    decimalBtn_->setTitle(formatter.decimalSeparator(), ui::stateNormal);
    setupKeys();
    // The popups are built once, by updateAppearance.
    placeKeys();
    // Comes after placeKeys, which sets the direction each popup opens in and resets its popup
    // view. In the other order the popups built here would be dropped.
    updateAppearance();
    setupAccessibility();
}

// Wraps a member function as a control handler. The cast to Button is unchecked, so the handler
// may be attached to buttons only.
ui::Control::Handler KTKeyboardView::action(void (KTKeyboardView::*method)(ui::Button&)) {
    std::weak_ptr<KTKeyboardView> weak = self<KTKeyboardView>();
    return [weak, method](ui::Control& c) {
        if (auto keypad = weak.lock()) (keypad.get()->*method)(static_cast<ui::Button&>(c));
    };
}

// Number keys are routed by title: "7" sends a digit, "." or "," the decimal point and "%" a
// percentage. A title such as "AC" matches no branch and gets no action here.
void KTKeyboardView::setupKeys() {
    for (const auto& key : allNumberBtns_) {
        const std::string title = titleOf(*key);
        if (title.size() == 1 && title[0] >= '0' && title[0] <= '9')
            key->addTarget(action(&KTKeyboardView::numberBtnTapped), ui::touchDown);
        else if (title == "." || title == ",")
            key->addTarget(action(&KTKeyboardView::decimalBtnTapped), ui::touchDown);
        else if (title == "%")
            key->addTarget(action(&KTKeyboardView::percentageBtnTapped), ui::touchDown);
    }
    for (const auto& key : allOperatorBtns_)
        key->addTarget(action(&KTKeyboardView::operatorBtnTapped), ui::touchDown);
    // Unlike the keys above, which act on touch down, this one acts when the finger lifts inside
    // it, so sliding off first sends nothing.
    a_equaltoBtn_->addTarget(selfView(), action(&KTKeyboardView::equaltoBtnTapped), ui::touchUpInside);

    // The lists hold different button types, so they are joined as plain buttons. A key that
    // appears twice just receives the same values again.
    std::vector<std::shared_ptr<ui::Button>> styled(allNumberBtns_.begin(), allNumberBtns_.end());
    styled.insert(styled.end(), allOperatorBtns_.begin(), allOperatorBtns_.end());
    styled.insert(styled.end(), allToggleBtns_.begin(), allToggleBtns_.end());
    styled.push_back(a_equaltoBtn_);
    for (const auto& key : styled) {
        key->layer().setCornerRadius(10);
        // Without clipping, the square background image shown while pressed would cover the
        // rounded corners.
        key->setClipsToBounds(true);
        key->setContentMode(ui::ContentMode::center);
    }
}

std::shared_ptr<ui::Button> KTKeyboardView::keyWithId(const std::string& id) const {
    // Digits map to an index, "7" giving numberBtns_.at(7). This table holds no keys, so it can be
    // shared by every keypad.
    static const std::map<std::string, int> digits = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4},
                                                      {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}, {"9", 9}};
    if (auto it = digits.find(id); it != digits.end()) return numberBtns_.at(it->second);
    // Not static, because it holds this keypad's own keys. Ids must match exactly: the minus is
    // "−", so a plain hyphen finds nothing. Note that "a_more" is the quick action key and
    // "a_history" the function key.
    const std::map<std::string, std::shared_ptr<ui::Button>> keys = {{"ac", acBtn_},
                                                                     {"swap", swapButton_},
                                                                     {"bckspace", backSpaceBtn_},
                                                                     {".", decimalBtn_},
                                                                     {"÷", divideBtn_},
                                                                     {"×", multiplyBtn_},
                                                                     {"−", minusBtn_},
                                                                     {"+", addBtn_},
                                                                     {"%", percentBtn_},
                                                                     {"a_setting", a_settingsBtn_},
                                                                     {"a_more", a_quickActionBtn_},
                                                                     {"a_history", a_functionBtn_},
                                                                     {"a_eqlto", a_equaltoBtn_}};
    auto it = keys.find(id);
    return it == keys.end() ? nullptr : it->second;
}

// placeKeys leaves the popup keys without a popup view, so the popups have to be rebuilt after it.
void KTKeyboardView::arrangeKeys() {
    placeKeys();
    setupPopups();
}

void KTKeyboardView::placeKeys() {
    const std::vector<std::string> order = UserDefaultsManager::shared().storedBasicKeypadOrder();
    for (const auto& placement : KeypadArrangement::placements(order)) {
        auto key = keyWithId(placement.id);
        // An unknown id in the stored order is passed over, and the remaining keys still go to
        // their own slots.
        if (!key) continue;
        if (auto popupKey = std::dynamic_pointer_cast<KTQuickActionButton>(key)) {
            // The row decides which way the popup opens, so it is worked out again whenever the
            // key may have moved.
            popupKey->setShowPopupAtBottom(KeypadArrangement::opensDownwards(placement.slot.row));
            popupKey->setPopupView(nullptr);
        }
        // A key leaving another row leaves that row's arrangement too.
        auto row = rows_.at(placement.slot.row);
        // A key already in the right row is not removed; the insertion below moves it to its
        // index.
        if (auto from = std::dynamic_pointer_cast<ui::StackView>(key->superview()); from && from != row)
            from->removeArrangedSubview(key.get());
        row->insertArrangedSubview(key, placement.slot.index);
    }

    // Tie the first row's keys to the columns of the second. Each call replaces the ties of the
    // last one. The rows place their keys themselves, so the ties only hold where the rows agree.
    ui::LayoutConstraint::deactivate(sizeTies_);
    // Cleared only after deactivation. Dropping the list first would lose the means to switch the
    // old ties off.
    sizeTies_.clear();
    const auto& first = rows_[0]->arrangedSubviews();
    const auto& second = rows_[1]->arrangedSubviews();
    // Popup keys are left out, so a tie is made only where plain keys stand in the slots
    // concerned.
    auto isKey = [](const std::shared_ptr<ui::View>& v) {
        return std::dynamic_pointer_cast<KeypadKey>(v) && !std::dynamic_pointer_cast<KTQuickActionButton>(v);
    };
    // The size checks keep the indexing in range when a row holds fewer keys than usual.
    if (!first.empty() && !second.empty() && isKey(first[0]) && isKey(second[0]))
        sizeTies_.push_back(first[0]->widthAnchor().constraintEqualTo(second[0]->widthAnchor(), 1.0, 0));
    // This tie makes the middle key square, its height following its own width, and needs nothing
    // from the second row.
    if (first.size() > 1 && isKey(first[1]))
        sizeTies_.push_back(first[1]->heightAnchor().constraintEqualTo(first[1]->widthAnchor(), 1.0, 0));
    if (first.size() > 2 && second.size() > 2 && isKey(first[2]) && isKey(second[2]))
        sizeTies_.push_back(first[2]->widthAnchor().constraintEqualTo(second[2]->widthAnchor(), 1.0, 0));
    // At low priority a tie gives way to the rows' own layout instead of conflicting with it. It
    // is set before activation so that no tie is ever active as a required one.
    for (const auto& tie : sizeTies_)
        tie->setPriority(ui::LayoutPriority::defaultLow);
    ui::LayoutConstraint::activate(sizeTies_);
}

void KTKeyboardView::setBookmarkMode(bool bookmarkMode) {
    // Every key sets the mode; the face it has (applied with the appearance too) stays while the
    // mode does, so the key's row is not measured again at each key.
    if (bookmarkMode == bookmarkMode_) return;
    bookmarkMode_ = bookmarkMode;
    // The argument is inverted: bookmark mode on means no expression and the "k_bookmark" face,
    // off means "k_equalto".
    updateEqualKey(!bookmarkMode_);
}

// The null check lets this run before the interface is built, and popups already hidden are left
// alone.
void KTKeyboardView::hidePopups() {
    for (const auto& key : {a_equaltoBtn_, a_settingsBtn_, a_functionBtn_, a_quickActionBtn_})
        if (key && !key->isPopupHidden()) key->hidePopup();
}

// MARK: key actions

void KTKeyboardView::numberBtnTapped(ui::Button& sender) {
    // The title itself is the message, so restyling a number key must not change its text.
    const std::string value = titleOf(sender);
    send(Op::kbNumberBtnTappedWithValueString, [&](auto& d) { d.kbNumberBtnTappedWithValueString(value); });
}

void KTKeyboardView::decimalBtnTapped(ui::Button&) {
    // Sends "." even when the key shows ",", so the delegate receives one form whatever the
    // locale.
    send(Op::kbDecimalBtnTappedWithValueString, [](auto& d) { d.kbDecimalBtnTappedWithValueString("."); });
}

void KTKeyboardView::operatorBtnTapped(ui::Button& sender) {
    const std::string value = titleOf(sender);
    send(Op::kbOperatorTappedWithValueString, [&](auto& d) { d.kbOperatorTappedWithValueString(value); });
}

void KTKeyboardView::percentageBtnTapped(ui::Button&) {
    send(Op::kbPercentageTappedWithValueString, [](auto& d) { d.kbPercentageTappedWithValueString("%"); });
}

void KTKeyboardView::plusMinusBtnTapped(ui::Button&) {
    // This sign is the subscript "₋", a different character from the "−" of the minus key's id.
    send(Op::kbPlusMinusTappedWithValueString, [](auto& d) { d.kbPlusMinusTappedWithValueString("₋"); });
}

void KTKeyboardView::leftBracketBtnTapped(ui::Button&) {
    send(Op::kbOpenBracketTappedWithValueString, [](auto& d) { d.kbOpenBracketTappedWithValueString("("); });
}

void KTKeyboardView::rightBracketBtnTapped(ui::Button&) {
    send(Op::kbCloseBracketTappedWithValueString,
         [](auto& d) { d.kbCloseBracketTappedWithValueString(")"); });
}

void KTKeyboardView::equaltoBtnTapped(ui::Button&) {
    // Passes the stored shared pointer, since the handler's argument is only a reference to the
    // button.
    send(Op::kbEqlToTappedWithSender, [&](auto& d) { d.kbEqlToTappedWithSender(a_equaltoBtn_); });
}

void KTKeyboardView::settingsBtnToggled(ui::Button&) {
    send(Op::kbSettingsBtnTappedWithSender,
         [&](auto& d) { d.kbSettingsBtnTappedWithSender(a_settingsBtn_); });
}

void KTKeyboardView::quickActionBtnToggled(ui::Button&) {
    send(Op::kbQuickActionBtnTappedWithSender,
         [&](auto& d) { d.kbQuickActionBtnTappedWithSender(a_quickActionBtn_); });
}

void KTKeyboardView::moreContentBtnToggled(ui::Button&) {
    send(Op::kbMoreContentBtnTappedWithSender,
         [&](auto& d) { d.kbMoreContentBtnTappedWithSender(a_functionBtn_); });
}

void KTKeyboardView::swapSpaceBtnTapped(ui::Button& sender) {
    // The highlight is dropped first so that the pressed background does not turn with the key.
    sender.setHighlighted(false);
    ui::BasicAnimation spin;
    spin.keyPath = "transform.rotation";
    spin.fromValue = 0;
    // A full turn ends where it began, so the layer's own transform needs no update afterwards.
    spin.toValue = 2 * M_PI;
    spin.duration = 0.6;
    spin.timing = ui::BasicAnimation::Timing::easeInEaseOut;
    spin.repeatCount = 1;
    // Adding under a fixed name replaces a spin still running from an earlier tap instead of
    // stacking a second one.
    sender.layer().addAnimation(spin, "rotation");
    send(Op::kbSwapBtnTapped, [](auto& d) { d.kbSwapBtnTapped(); });
}

void KTKeyboardView::bckSpaceBtnTapped(ui::Button&) {
    send(Op::kbBackspaceTapped, [](auto& d) { d.kbBackspaceTapped(); });
}

void KTKeyboardView::acBtnTapped(ui::Button&) {
    send(Op::kbACBtnTapped, [](auto& d) { d.kbACBtnTapped(); });
}

void KTKeyboardView::clearLongGestureWithGesture(ui::GestureRecognizer& gesture) {
    // A long press reports several states during one hold. Acting on the first alone clears once
    // per hold, not again on movement or release.
    if (gesture.state() != ui::GestureState::began) return;
    send(Op::kbAllClear, [](auto& d) { d.kbAllClear(); });
    backSpaceBtn_->btnResetAnimation(*backSpaceBtn_);
}

void KTKeyboardView::bookmarkLongGestureWithGesture(ui::GestureRecognizer& gesture) {
    // As with the clear gesture, one hold sends one bookmark message.
    if (gesture.state() != ui::GestureState::began) return;
    send(Op::kbBookmark, [](auto& d) { d.kbBookmark(); });
    KTQuickActionButton::btnResetAnimation(*a_equaltoBtn_);
}
