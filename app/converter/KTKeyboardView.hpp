#pragma once
// The converter's calculator keypad: 23 keys in six rows (3, then five rows of 4) placed by the
// stored key order, each touch turned into one message to the delegate, which is sent only when
// the delegate answers it. The keypad keeps no input state. Four function keys (settings, custom
// actions, view, equal) are popup keys whose popups are rebuilt from the settings whenever the
// keys are arranged or the look is refreshed. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/converter/KTKeyboardViewDelegate.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/quick-actions/KTQuickActionButton.hpp"
#include "app/quick-actions/KTQuickActionView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"

// The plain keys: digits, operators, all clear, swap and backspace.
using KeypadKey = KT3DTouchButton;

class KTKeyboardView : public ui::View {
  public:
    // Builds the keypad: the interface, the keys' wiring, their places, looks and labels.
    static std::shared_ptr<KTKeyboardView> make(ui::Rect frame = {});
    explicit KTKeyboardView(ui::Rect frame);

    // Held weakly: the converter screen owns the keypad.
    std::shared_ptr<KTKeyboardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KTKeyboardViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Outlets of the interface.
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::StackView>& contentStackView() const { return contentStackView_; }
    const std::vector<std::shared_ptr<KeypadKey>>& allNumberBtns() const { return allNumberBtns_; }
    const std::vector<std::shared_ptr<KeypadKey>>& allOperatorBtns() const { return allOperatorBtns_; }
    const std::vector<std::shared_ptr<KTQuickActionButton>>& allToggleBtns() const { return allToggleBtns_; }
    const std::shared_ptr<KeypadKey>& multiplyBtn() const { return multiplyBtn_; }
    const std::shared_ptr<KeypadKey>& minusBtn() const { return minusBtn_; }
    const std::shared_ptr<KeypadKey>& addBtn() const { return addBtn_; }
    const std::shared_ptr<KeypadKey>& divideBtn() const { return divideBtn_; }
    const std::shared_ptr<KeypadKey>& decimalBtn() const { return decimalBtn_; }
    const std::shared_ptr<KeypadKey>& percentBtn() const { return percentBtn_; }
    // "0"..."9".
    const std::shared_ptr<KeypadKey>& numberBtn(int digit) const { return numberBtns_.at(digit); }
    const std::shared_ptr<KTQuickActionButton>& a_equaltoBtn() const { return a_equaltoBtn_; }
    const std::shared_ptr<KTQuickActionButton>& a_settingsBtn() const { return a_settingsBtn_; }
    const std::shared_ptr<KTQuickActionButton>& a_functionBtn() const { return a_functionBtn_; }
    const std::shared_ptr<KTQuickActionButton>& a_quickActionBtn() const { return a_quickActionBtn_; }
    // Rows 1 to 6, top to bottom.
    const std::shared_ptr<ui::StackView>& keypadStackView(int row) const { return rows_.at(row - 1); }
    const std::shared_ptr<KeypadKey>& acBtn() const { return acBtn_; }
    const std::shared_ptr<KeypadKey>& swapButton() const { return swapButton_; }
    const std::shared_ptr<KeypadKey>& backSpaceBtn() const { return backSpaceBtn_; }
    const std::shared_ptr<ui::LayoutConstraint>& leadingConstraint() const { return leadingConstraint_; }
    const std::shared_ptr<ui::LayoutConstraint>& trailingConstraint() const { return trailingConstraint_; }
    // The key of an id ("ac", "7", "÷", "a_setting"...); null for an unknown id.
    std::shared_ptr<ui::Button> keyWithId(const std::string& id) const;
    // The size ties of the first row, as last activated.
    const std::vector<std::shared_ptr<ui::LayoutConstraint>>& rowSizeConstraints() const { return sizeTies_; }

    bool bookmarkMode() const { return bookmarkMode_; }
    // Also gives the equal key its face.
    void setBookmarkMode(bool bookmarkMode);

    // Popup toggle items and their faces.
    const std::shared_ptr<KTQuickActionView>& themeToggleAction() const { return themeToggleAction_; }
    const std::shared_ptr<KTQuickActionView>& soundToggleAction() const { return soundToggleAction_; }
    const std::shared_ptr<KTQuickActionView>& hapticToggleAction() const { return hapticToggleAction_; }
    const std::shared_ptr<KTQuickActionView>& roundToggleAction() const { return roundToggleAction_; }
    const std::optional<graphics::Image>& roundImage() const { return roundImage_; }
    const std::optional<graphics::Image>& roundDisableImage() const { return roundDisableImage_; }
    const std::optional<graphics::Image>& soundImage() const { return soundImage_; }
    const std::optional<graphics::Image>& soundDisableImage() const { return soundDisableImage_; }
    const std::optional<graphics::Image>& hapticImage() const { return hapticImage_; }
    const std::optional<graphics::Image>& hapticDisableImage() const { return hapticDisableImage_; }

    void setupPopups();
    void setupKeys();
    void loadFromNib();
    // Closes every open popup without running an item.
    void hidePopups();
    void updateAppearance();
    void updateEqualKey(bool isExpression);
    void arrangeKeys();
    void updateKeyTitles();
    void setupAccessibility();

    // Popup toggles.
    void toggleTheme();
    void toggleSound();
    void toggleHaptic();
    void toggleCurrencyRounding();

    // Key actions.
    void numberBtnTapped(ui::Button& sender);
    void decimalBtnTapped(ui::Button& sender);
    void equaltoBtnTapped(ui::Button& sender);
    void operatorBtnTapped(ui::Button& sender);
    void percentageBtnTapped(ui::Button& sender);
    void plusMinusBtnTapped(ui::Button& sender);
    void leftBracketBtnTapped(ui::Button& sender);
    void rightBracketBtnTapped(ui::Button& sender);
    void quickActionBtnToggled(ui::Button& sender);
    void moreContentBtnToggled(ui::Button& sender);
    void settingsBtnToggled(ui::Button& sender);
    void swapSpaceBtnTapped(ui::Button& sender);
    void bckSpaceBtnTapped(ui::Button& sender);
    void acBtnTapped(ui::Button& sender);
    void clearLongGestureWithGesture(ui::GestureRecognizer& gesture);
    void bookmarkLongGestureWithGesture(ui::GestureRecognizer& gesture);

    // The base value, also given to the content view.
    void setKeypadBackgroundColor(std::optional<graphics::Color> color);
    bool canBecomeFirstResponder() const override { return true; }

  private:
    using Op = KTKeyboardViewDelegate::Op;
    // Sends when the delegate answers `op`.
    template <class F> void send(Op op, F&& call);
    // A key action calling `method` while the keypad lives.
    ui::Control::Handler action(void (KTKeyboardView::*method)(ui::Button&));

    // The interface: views, outlets and the interface's own action connections.
    void buildInterface();
    // Puts the keys in their places by the stored order (arrangeKeys without the popups).
    void placeKeys();
    std::shared_ptr<KeypadKey> makeKey(const std::string& title);
    std::shared_ptr<KTQuickActionButton> makeFunctionKey();

    // Popups.
    std::shared_ptr<KTQuickActionView> item(const std::string& icon, std::optional<std::string> hint,
                                            KTQuickActionView::Action action);
    void setupSettingsPopup();
    void setupCustomActionsPopup();
    void setupViewPopup();
    void setupEqualKeyPopup();
    void addQuickActionItem(const std::string& code);
    std::optional<graphics::Image> pairImage(const std::string& from, const std::string& to) const;
    void makeRoundingFaces();
    std::optional<graphics::Image> groupConversionImage() const;

    // Appearance.
    std::optional<graphics::Image> icon(const std::string& name) const;
    void applyIcon(ui::Button& key, const std::string& name, const graphics::Color& color,
                   const graphics::Color& pressed);

    std::weak_ptr<KTKeyboardViewDelegate> delegate_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::StackView> contentStackView_;
    std::vector<std::shared_ptr<KeypadKey>> allNumberBtns_, allOperatorBtns_;
    std::vector<std::shared_ptr<KTQuickActionButton>> allToggleBtns_;
    std::shared_ptr<KeypadKey> multiplyBtn_, minusBtn_, addBtn_, divideBtn_, decimalBtn_, percentBtn_;
    std::vector<std::shared_ptr<KeypadKey>> numberBtns_;
    std::shared_ptr<KTQuickActionButton> a_equaltoBtn_, a_settingsBtn_, a_functionBtn_, a_quickActionBtn_;
    std::vector<std::shared_ptr<ui::StackView>> rows_;
    std::shared_ptr<KeypadKey> acBtn_, swapButton_, backSpaceBtn_;
    std::shared_ptr<ui::LayoutConstraint> leadingConstraint_, trailingConstraint_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> sizeTies_;
    bool bookmarkMode_ = true;
    std::shared_ptr<KTQuickActionView> roundToggleAction_, themeToggleAction_, soundToggleAction_,
        hapticToggleAction_;
    std::optional<graphics::Image> roundImage_, roundDisableImage_, soundImage_, soundDisableImage_,
        hapticImage_, hapticDisableImage_;
};

template <class F> void KTKeyboardView::send(Op op, F&& call) {
    auto d = delegate_.lock();
    if (d && d->respondsTo(op)) call(*d);
}
