#pragma once
// The screen of the less frequent settings: eight switches, the transaction fee, and the entries
// to the app icons, the favourite currencies and the option lists. Every switch flips the stored
// value (never the switch's own state). The private lock changes only after the owner's identity
// is checked; the cloud switch asks the cloud account first and then starts or stops the sync.
// Main thread, except the replies of the identity check and of the account, which hand their
// interface work to the main loop.
#include <memory>
#include <optional>
#include <vector>

#include "app/bookmarks/KTAuthErrors.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/settings/AppIconVC.hpp"
#include "app/settings/KTAppIconButton.hpp"
#include "app/settings/SyncFolderRow.hpp"
#include "app/settings/TableMode.hpp"
#include "platform/cloud/CloudAccount.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextFieldDelegate.hpp"

class MoreOptionVC : public HKModalViewContoller, public ui::TextFieldDelegate {
  public:
    MoreOptionVC();

    std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    std::shared_ptr<ui::StackView> scrollViewContents() const { return scrollViewContents_.lock(); }
    std::shared_ptr<ui::Label> privateLabel() const { return privateLabel_.lock(); }
    std::shared_ptr<ui::Switch> inputAtTopSwitch() const { return inputAtTopSwitch_.lock(); }
    std::shared_ptr<ui::Switch> inputCursorSwitch() const { return inputCursorSwitch_.lock(); }
    std::shared_ptr<ui::Switch> startWithSwitch() const { return startWithSwitch_.lock(); }
    std::shared_ptr<ui::Switch> iCloudSyncSwitch() const { return iCloudSyncSwitch_.lock(); }
    const std::shared_ptr<SyncFolderRow>& syncFolderRow() const { return syncFolderRow_; }
    std::shared_ptr<ui::Switch> threeDTouchHelpSwitch() const { return threeDTouchHelpSwitch_.lock(); }
    std::shared_ptr<ui::Switch> currencyRoundingSwitch() const { return currencyRoundingSwitch_.lock(); }
    std::shared_ptr<ui::Switch> authenticationSwitch() const { return authenticationSwitch_.lock(); }
    std::shared_ptr<ui::Switch> hapticSwitch() const { return hapticSwitch_.lock(); }
    std::shared_ptr<ui::View> hapticStackView() const { return hapticStackView_.lock(); }
    std::shared_ptr<KTAppIconButton> appIconBtn() const { return appIconBtn_.lock(); }
    std::shared_ptr<ui::TextField> taxTextField() const { return taxTextField_.lock(); }
    // Under the fee field: why the typed fee was not stored; hidden while there is no reason.
    std::shared_ptr<ui::Label> feeNoteLabel() const { return feeNoteLabel_.lock(); }
    const std::vector<std::shared_ptr<ui::Switch>>& allUISwitch() const { return allUISwitch_; }
    const std::vector<std::shared_ptr<ui::Label>>& allLargeLabels() const { return allLargeLabels_; }
    // Made on first use, kept for the screen's life.
    const std::shared_ptr<AppIconVC>& appIconVC();
    std::optional<double> keyboardHeight() const { return keyboardHeight_; }
    ui::Point lastOffset() const { return lastOffset_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    void updateDefaultUI() override;

    void inputAtTopValueChanged();
    void inputCursorValueChanged();
    void startWithValueChanged();
    void iCloudSyncValueChanged();
    void threeDTouchHelpValueChanged();
    void currencyRoundingValueChanged();
    void authenticationNeededValueChanged();
    void hapticValueChanged();
    void authenticationSucceeded();
    void authenticationFailed(KTAuthErrors error);

    void appIconBtnTapped();
    void favCurrencyBtnTapped();
    void updateFreqBtnTapped() { openList(TableMode::updateFreq); }
    void denominationBtnTapped() { openList(TableMode::denomination); }
    void fontTypeBtnTapped() { openList(TableMode::fontMode); }
    void backBtnTapped();
    void dismissKBBtnTapped();

    // The fee field's keyboard: dims the other rows and scrolls the field above a keyboard of
    // `keyboardFrame` (window coordinates; none leaves the content where it is). Without an
    // on-screen keyboard the field's editing calls these itself.
    void keyboardWillShow(std::optional<ui::Rect> keyboardFrame);
    // Reads and stores the typed fee (a number above 0 and at most 100; anything else stays typed
    // and is refused with its reason under the field), undims the rows and scrolls back.
    void keyboardWillHide();

    bool respondsTo(ui::TextFieldDelegate::Op op) const override {
        return ui::TextFieldDelegate::answeredBy<MoreOptionVC>().contains(op);
    }
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    friend struct MoreOptionVCFile;
    void openList(TableMode mode);
    void applyCloudStatus(std::optional<cloud::AccountStatus> status, std::optional<cloud::CloudError> error);
    void askCloudAccount();
    void showOkayAlert(const std::string& title, const std::string& message);
    void pokeTheme();
    void showFee();
    void showFeeRefusal(bool refused);

    std::weak_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<ui::StackView> scrollViewContents_;
    std::weak_ptr<ui::Label> privateLabel_;
    std::weak_ptr<ui::Switch> inputAtTopSwitch_, inputCursorSwitch_, startWithSwitch_, iCloudSyncSwitch_,
        threeDTouchHelpSwitch_, currencyRoundingSwitch_, authenticationSwitch_, hapticSwitch_;
    std::weak_ptr<ui::View> appIconStackView_, hapticStackView_;
    std::weak_ptr<KTAppIconButton> appIconBtn_;
    std::weak_ptr<ui::TextField> taxTextField_;
    std::weak_ptr<ui::Label> feeNoteLabel_;
    std::vector<std::shared_ptr<ui::Switch>> allUISwitch_;
    std::vector<std::shared_ptr<ui::Label>> allLargeLabels_;
    std::vector<std::shared_ptr<ui::Button>> allArrowBtns_;
    std::shared_ptr<AppIconVC> appIconVC_;
    std::shared_ptr<SyncFolderRow> syncFolderRow_;
    std::shared_ptr<ui::View> kbToolbar_;
    std::shared_ptr<ui::Button> kbDismissBtn_;
    ui::Point lastOffset_{};
    std::optional<double> keyboardHeight_;
    int backToken_ = 0;
};
