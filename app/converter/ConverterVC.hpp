#pragma once
// The converter screen: the panel above, the keypad below, both driving one converter model. It
// lays them out by size class and screen diagonal, refreshes the theme, shows the currency pair,
// opens the other screens, saves bookmarks, and refreshes the rates when pulled down.
//
// Main thread only. Every change of the input text goes through setInputNumberString, which
// applies it in a later turn of the main run loop (callers on other threads rely on the hop).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/converter/ConverterLayout.hpp"
#include "app/converter/ConverterModel.hpp"
#include "app/converter/ConverterModelDelegate.hpp"
#include "app/converter/ConverterVCDelegate.hpp"
#include "app/converter/KTConverterView.hpp"
#include "app/converter/KTConverterViewDelegate.hpp"
#include "app/converter/KTKeyboardView.hpp"
#include "app/converter/KTKeyboardViewDelegate.hpp"
#include "app/converter/KeypadKeyCommands.hpp"
#include "app/interface-kit/HKLabelWithTextInsets.hpp"
#include "app/interface-kit/HKViewController.hpp"
#include "app/interface-kit/KTApplePencilView.hpp"
#include "app/interface-kit/KTApplePencilViewDelegate.hpp"
#include "app/interface-kit/KTLoadingView.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/SelectionMode.hpp"
#include "app/quick-actions/QuickActionVCDelegate.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/ui/AdaptivePresentationControllerDelegate.hpp"
#include "platform/ui/DynamicAnimator.hpp"
#include "platform/ui/GestureRecognizerDelegate.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/ScrollViewDelegate.hpp"
#include "platform/ui/SwipeGestureRecognizer.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextFieldDelegate.hpp"
#include "platform/ui/UserActivity.hpp"
#include "platform/ui/View.hpp"

class ScannerVC;

class ConverterVC : public HKViewController,
                    public KTKeyboardViewDelegate,
                    public KTConverterViewDelegate,
                    public ConverterModelDelegate,
                    public ui::ScrollViewDelegate,
                    public ui::TextFieldDelegate,
                    public KTApplePencilViewDelegate,
                    public ui::AdaptivePresentationControllerDelegate,
                    public ui::GestureRecognizerDelegate,
                    public QuickActionVCDelegate {
  public:
    using Sender = KTKeyboardViewDelegate::Sender;
    // None in `services`: the catalog's rate service, a new undo manager, the general pasteboard.
    explicit ConverterVC(ConverterModel::Services services = {});

    // The screen that embeds the converter (weak); the converter sends it nothing yet.
    std::shared_ptr<ConverterVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ConverterVCDelegate> delegate) { delegate_ = std::move(delegate); }

    // The more-content screen lives above the converter (in the shell), so the shell hands the
    // converter a way to make it. `bookmark`: opened by the equal key, the converter being its
    // delegate; `openWindow`: opened by the more-content key. Unset or answering none: a
    // placeholder titled "MoreContentVC".
    enum class MoreContentMode { bookmark, openWindow };
    using MoreContentFactory =
        std::function<std::shared_ptr<ui::ViewController>(ConverterVC& converter, MoreContentMode mode)>;
    void setMoreContentFactory(MoreContentFactory factory) { moreContentFactory_ = std::move(factory); }

    // MARK: outlets and parts
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& mainContainerView() const { return mainContainerView_; }
    const std::shared_ptr<ui::View>& converterContainerView() const { return converterContainerView_; }
    const std::shared_ptr<ui::View>& keyboardContainerView() const { return keyboardContainerView_; }
    const std::shared_ptr<ui::LayoutConstraint>& kbcTopConstraint() const { return kbcTop_; }
    const std::shared_ptr<ui::LayoutConstraint>& kbcBottomConstraint() const { return kbcBottom_; }
    const std::shared_ptr<HKLabelWithTextInsets>& notifyLabel() const { return notifyLabel_; }
    const std::shared_ptr<KTConverterView>& converterView() const { return converterView_; }
    const std::shared_ptr<KTKeyboardView>& keyboardView() const { return keyboardView_; }
    const std::shared_ptr<ConverterModel>& model() const { return model_; }
    const std::shared_ptr<ui::Label>& refreshLabel() const { return refreshLabel_; }
    const std::shared_ptr<ui::LayoutConstraint>& refreshVerticalConstraint() const {
        return refreshVertical_;
    }
    bool refreshActivated() const { return refreshActivated_; }
    void setRefreshActivated(bool activated);
    // The layout last applied; none before the first or for an idiom other than phone and pad.
    const std::optional<ConverterLayout>& appliedLayout() const { return appliedLayout_; }

    // MARK: input
    // Applied in a later turn of the main run loop.
    void setInputNumberString(const std::string& text);

    // MARK: screen
    void setupSubviews();
    void setupRefreshView();
    void updateCurrencies(bool animated);
    void loadCurrencyObjects();
    void updateLayout();
    void updateDefaultUI() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(ui::Size size, ui::TransitionCoordinator& coordinator) override;
    void cvDismissKeyboard() override;
    void cvCustomRateBtnTapped() override;

    // MARK: presentations
    void openCurrencyPicker(SelectionMode mode, const std::shared_ptr<ui::View>& sender);
    void kbSettingsBtnTappedWithSender(const Sender& sender) override;
    void kbGraphBtnTappedWithSender(const Sender& sender) override;
    void kbOpenFavCurrencyBtnTappedWithSender(const Sender& sender) override;
    void kbEqlToTappedWithSender(const Sender& sender) override;
    void kbMoreContentBtnTappedWithSender(const Sender& sender) override;
    void kbExchangeBoardBtnTappedWithSender(const Sender& sender) override;
    void kbOpenDenominationBtnTappedWithSender(const Sender& sender) override;
    void kbQuickActionBtnTappedWithSender(const Sender& sender) override;
    void kbOpenBookmarkBtnTappedWithSender(const Sender& sender) override;
    void kbShowCamera() override;
    // No group session can start on this desktop: a notice says so and nothing opens.
    void kbConvertTogether() override;
    void apDoubleTapEnable() override;
    // The scanner, handing its amount to this converter (the camera key and the quick action).
    std::shared_ptr<ScannerVC> makeScanner();
    void handleDoubleTap();
    void presentationControllerDidDismiss(ui::PresentationController&) override;
    bool presentationControllerShouldDismiss(ui::PresentationController&) override;

    // MARK: hardware keys
    // The keypad's key commands (typing, editing, bookmarks, settings) and the pencil's stand-in
    // for the responder chain.
    std::vector<ui::KeyCommand> keyCommands() const override;
    void performKeypadMessage(KeypadMessage message, const std::string& value);

    // MARK: keypad → model
    void kbBookmark() override;
    void kbBookmarkWithTitle() override;
    void kbUndo() override;
    void kbRedo() override;
    void kbCopy() override;
    void kbPasteWithDisableHaptic(bool disableHaptic) override;
    void kbAllClear() override;
    void kbBackspaceTapped() override;
    void kbNumberBtnTappedWithValueString(const std::string& value) override;
    void kbDecimalBtnTappedWithValueString(const std::string& value) override;
    void kbOperatorTappedWithValueString(const std::string& value) override;
    void kbPercentageTappedWithValueString(const std::string& value) override;
    void kbAddTransactionfee() override;
    void kbSubTransactionfee() override;
    void kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>& codes) override;
    void kbCustomRateWithCurrencyArray(const std::vector<std::string>& codes, double rate) override;
    void kbSwapBtnTapped() override;
    void kbACBtnTapped() override;
    void kbShareBtnTapped() override;
    // Copy and Paste in a small sheet (a popover at the custom-actions key on a large screen).
    void kbShare() override;
    // The quick-action list's rounding toggle.
    void kbToggleCurrencyRounding() override;

    // MARK: panel and model → screen
    void cvUpdateCalculationWithInputNumber(double value) override;
    void cvInputCurrencyBtnTappedWithSender(const KTConverterViewDelegate::Sender& sender) override;
    void cvOutputCurrencyBtnTappedWithSender(const KTConverterViewDelegate::Sender& sender) override;
    void converterInputChanged(const ConverterInputDisplay& display) override;
    void converterResultChanged(const std::optional<ConverterResult>& result) override;
    void converterCurrenciesChanged(const ConverterCurrencyChange& change) override;
    void converterPlayFeedback(int kind) override;
    void converterShake(ShakeTarget target) override;
    void converterShowNotice(const ConverterNotice& notice) override;
    void converterRefreshTheme() override;
    void converterArrangeKeys() override;

    // MARK: undo and redo by swipe
    // Left on the input row undoes, right redoes, each with its notice.
    const std::shared_ptr<ui::SwipeGestureRecognizer>& undoGestureRecognizer() const { return undoGesture_; }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& redoGestureRecognizer() const { return redoGesture_; }
    void handleLeftSwipe();
    void handleRightSwipe();

    // MARK: bookmarks
    // Saves the shown conversion (with the title field's text); false when refused or not written.
    bool saveBookmark();
    // The title field over the dimmed input row; Return saves.
    bool textFieldShouldReturn(ui::TextField& field) override;
    const std::shared_ptr<ui::View>& bookmarkDimmingView();
    // A tap on the dimmed input row closes the title field without saving.
    void handleBookmarkTapDismissGestureWithRecognizer(ui::GestureRecognizer& recognizer);
    // A ribbon falls from above the screen to below the panel, then onto the backspace key.
    void dropRibbon();
    void bookmarkAnimation();
    const std::shared_ptr<ui::ImageView>& bookmarkNotifyImage() const { return bookmarkNotifyImage_; }
    const std::shared_ptr<ui::DynamicAnimator>& animator() const { return animator_; }
    // The ribbon's spin for a draw r of 0...19, radians a second.
    static double ribbonAngularVelocity(int r);

    // MARK: pencil
    // The pencil's double tap: the chosen action, or the prompt to choose one.
    void pencilInteractionDidTap();
    // Without a pencil, Control-D stands in for its double tap (one of keyCommands()).
    ui::KeyCommand pencilKeyCommand() const;
    void apCancel() override;
    const std::shared_ptr<KTApplePencilView>& applePencilMessageView();
    // The text of the pencil message last shown; none while hidden.
    const std::optional<std::string>& pencilMessage() const { return pencilMessage_; }
    void applePencilMessageViewHide();
    bool isAllCleared() const { return isAllCleared_; }

    // MARK: pull to refresh, hand-off
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    // The pull does not take a touch that began on a key or a button: the key keeps it (a popup
    // key's finger slides over its items, a currency button is tapped).
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    // Restores a conversion handed off from another instance; false when the activity is refused.
    bool restoreUserActivityState(const ui::UserActivity& activity);

    bool respondsTo(KTKeyboardViewDelegate::Op op) const override {
        return KTKeyboardViewDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(KTConverterViewDelegate::Op op) const override {
        return KTConverterViewDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(ConverterModelDelegate::Op op) const override {
        return ConverterModelDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(ui::ScrollViewDelegate::Op op) const override {
        return ui::ScrollViewDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(KTApplePencilViewDelegate::Op op) const override {
        return KTApplePencilViewDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(ui::TextFieldDelegate::Op op) const override {
        return ui::TextFieldDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(ui::AdaptivePresentationControllerDelegate::Op op) const override {
        return ui::AdaptivePresentationControllerDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(ui::GestureRecognizerDelegate::Op op) const override {
        return ui::GestureRecognizerDelegate::answeredBy<ConverterVC>().contains(op);
    }
    bool respondsTo(QuickActionVCDelegate::Op op) const override {
        return QuickActionVCDelegate::answeredBy<ConverterVC>().contains(op);
    }

  private:
    // Opens `screen` by the modal recipe; `converterIsPopoverDelegate` false leaves a popover
    // without delegate (no theme refresh when it closes).
    std::shared_ptr<ui::NavigationController> presentScreen(std::shared_ptr<ui::ViewController> screen,
                                                            const std::shared_ptr<ui::View>& sender,
                                                            bool converterIsPopoverDelegate);
    void downloadFinished(bool success, const std::string& errorText);
    // The title field's bar along the bottom of the screen while the field is open.
    void showTitleBar(bool shown);
    std::shared_ptr<ui::ViewController> makeMoreContent(MoreContentMode mode);

    ConverterModel::Services services_;
    std::weak_ptr<ConverterVCDelegate> delegate_;
    MoreContentFactory moreContentFactory_;
    std::shared_ptr<ConverterModel> model_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> mainContainerView_, converterContainerView_, keyboardContainerView_;
    std::shared_ptr<ui::LayoutConstraint> kbcTop_, kbcBottom_, kbLeading_, kbTrailing_;
    std::shared_ptr<HKLabelWithTextInsets> notifyLabel_;
    std::shared_ptr<KTConverterView> converterView_;
    std::shared_ptr<KTKeyboardView> keyboardView_;
    std::shared_ptr<ui::Label> refreshLabel_;
    std::shared_ptr<KTLoadingView> refreshLoadingView_;
    std::shared_ptr<ui::LayoutConstraint> refreshVertical_;
    bool refreshActivated_ = false;
    std::optional<ConverterLayout> appliedLayout_;
    std::shared_ptr<ui::SwipeGestureRecognizer> undoGesture_, redoGesture_;
    std::shared_ptr<ui::View> bookmarkDimmingView_;
    std::shared_ptr<ui::ImageView> bookmarkNotifyImage_;
    std::shared_ptr<ui::DynamicAnimator> animator_;
    void showPencilMessage(const std::string& text, bool prompt);
    std::shared_ptr<KTApplePencilView> applePencilMessageView_;
    std::shared_ptr<ui::LayoutConstraint> pencilTop_, pencilHeight_;
    std::optional<foundation::TimerId> applePencilTimer_;
    std::optional<std::string> pencilMessage_;
    bool isAllCleared_ = false;
    std::string expressionBeforeAC_ = "0";
};
