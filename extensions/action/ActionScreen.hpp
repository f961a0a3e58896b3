#pragma once
// The action's screen on the UI layer: the shared text, the input and output rows, the message,
// the list of found amounts, the region row, the app and report buttons. It shows what its
// presenter (ActionViewController) says and passes the user's taps back to it; it sits at the
// root of a navigation controller, onto which the currency and region pickers are pushed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/detected-numbers/DetectedNumbersView.hpp"
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "extensions/action/ActionView.hpp"
#include "extensions/action/ActionViewController.hpp"
#include "extensions/action/ExtensionItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/Traits.hpp"
#include "platform/ui/View.hpp"

class ActionScreen : public HKModalViewContoller, public ActionView {
  public:
    // `onComplete` ends the run (the host's request completion).
    ActionScreen(std::optional<std::vector<ExtensionItem>> inputItems, std::function<void()> onComplete);

    const std::shared_ptr<ActionViewController>& presenter() const { return presenter_; }

    void viewDidLoad() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;
    void updateDefaultUI() override;

    // ActionView.
    bool interfaceIsDark() const override;
    void setSharedText(const std::string& text) override;
    void setInputAtBottom(bool bottom) override;
    void setMessage(const std::optional<std::string>& text) override;
    void setOutputRowHidden(bool hidden) override;
    void setDetectedObjects(const std::vector<DetectedCurrencyObject>& objects) override;
    void setSelectedId(const std::string& id) override;
    void setListHidden(bool hidden) override;
    void setInputNumberText(const std::string& text) override;
    void setOutput(const std::optional<Output>& output) override;
    void setHeader(const Header& header) override;
    void pushCurrencyPicker(SelectionMode mode, const std::string& selectedCode) override;
    void pushRegionPicker(const std::optional<std::string>& selectedRegionCode) override;
    void showRegionSheet() override;
    void presentMail(std::shared_ptr<mail::MailComposeViewController> composer) override;
    void dismissMail() override;
    void showMailUnavailableAlert(const std::string& title, const std::string& message,
                                  const std::string& cancelTitle, const std::string& copyTitle) override;
    void showAppUnavailableAlert(const std::string& title, const std::string& message,
                                 const std::string& okTitle) override;
    void completeRequest() override;

  private:
    friend struct ActionScreenFile;
    static constexpr double kRowHeight = 56, kGap = 14, kMessageHeight = 60, kListHeight = 56;
    void placeRows();

    std::shared_ptr<ActionViewController> presenter_;
    std::function<void()> onComplete_;
    Header header_;
    // Outlets of the interface file.
    std::shared_ptr<ui::Label> textLabel_, inputNumberLbl_, messageLbl_, regionLabel_, dateLabel_,
        privacyLabel_;
    std::shared_ptr<HKLabelWithShrinkingText> outputNumberLbl_;
    std::shared_ptr<ui::View> currencyContainerView_, dividerContainerView_, messageContainerView_;
    // The input and output rows, placed by their top constraints.
    std::shared_ptr<ui::View> inputRow_, outputRow_;
    std::shared_ptr<ui::LayoutConstraint> inputTop_, outputTop_, currencyHeight_, messageTop_, messageHeight_,
        listTop_, listHeight_;
    bool inputAtBottom_ = false;
    std::shared_ptr<DetectedNumbersView> detectedNumbersView_;
    std::shared_ptr<ui::Button> inputCurrencyCodeBtn_, outputCurrencyCodeBtn_, inputFlagBtn_, outputFlagBtn_;
    std::shared_ptr<ui::Button> regionBtn_, reportBtn_, appBtn_;
};
