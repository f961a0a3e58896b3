#pragma once
// The action's one screen, as a presenter over its view (ActionView): reads the first plain-text
// attachment handed over, finds the amounts in it (currency amounts first, then plain numbers),
// converts the chosen one at the latest rates (downloading them when older than the user's update
// frequency), lets the user change the currencies and the region whose number format is read,
// hands the conversion to the app and writes a problem report.
//
// Threads: main thread only. An attachment's load and a rate download may answer on any thread;
// their work is posted to the main run loop first.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/detected-numbers/DetectedNumbersViewDelegate.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/RegionVCDelegate.hpp"
#include "extensions/action/ActionView.hpp"
#include "extensions/action/ExtensionItem.hpp"
#include "packages/detector/DetectedCurrencyObject.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/mail/MailComposeViewController.hpp"

class ActionViewController : public DetectedNumbersViewDelegate,
                             public CurrencyVCDelegate,
                             public RegionVCDelegate,
                             public mail::MailComposeViewControllerDelegate,
                             public std::enable_shared_from_this<ActionViewController> {
  public:
    // Longer shared texts are cut there (at a character boundary) before detection.
    static constexpr std::size_t kMaximumTextBytes = 1024 * 1024;

    // The input items the host handed over; none without an extension context.
    explicit ActionViewController(std::optional<std::vector<ExtensionItem>> inputItems = std::nullopt);

    void setView(std::weak_ptr<ActionView> view) { view_ = std::move(view); }
    const std::optional<std::vector<ExtensionItem>>& inputItems() const { return inputItems_; }

    const foundation::NumberFormatter& fromCurrencyNumberFormatter() const {
        return fromCurrencyNumberFormatter_;
    }
    const std::string& fromCurrencyCode() const { return fromCurrencyCode_; }
    const std::string& toCurrencyCode() const { return toCurrencyCode_; }
    bool isAutoDetectMode() const { return isAutoDetectMode_; }
    bool isAutoRegionMode() const { return isAutoRegionMode_; }
    const std::vector<DetectedCurrencyObject>& allDetectedObjects() const { return allDetectedObjects_; }
    const std::optional<DetectedCurrencyObject>& selectedCurrencyObject() const {
        return selectedCurrencyObject_;
    }
    bool inputSelectionMode() const { return inputSelectionMode_; }
    bool outputSelectionMode() const { return outputSelectionMode_; }
    const std::optional<std::string>& inputText() const { return inputText_; }

    // The loading sequence: settings, the text's load, row order, rates, first detection.
    void viewDidLoad();
    // The host's appearance changed.
    void traitCollectionDidChange();
    // The text arrived (on the main thread).
    void textArrived(const std::string& text);

    void didSelectDetectedNumber(int index) override;
    void selectDetectedObject(const DetectedCurrencyObject& object);
    void detect();
    void convert();
    void refreshRatesIfNeeded();
    void updateDefaultUI();

    void closeBtnTapped() { done(); }
    void done();
    void inputCurrencyBtnTapped();
    void outputCurrencyBtnTapped();
    void regionBtnTapped();
    // The region sheet's "Auto" and "Select".
    void regionSheetAuto();
    void regionSheetSelect();

    // The app link of what the screen shows.
    std::string handOffLink() const;
    bool appBtnTapped();
    void reportBtnTapped();
    void showMailUnavailableAlert();
    void copySupportAddress();

    bool respondsTo(CurrencyVCDelegate::Op op) const override {
        return CurrencyVCDelegate::answeredBy<ActionViewController>().contains(op);
    }
    bool respondsTo(RegionVCDelegate::Op op) const override {
        return RegionVCDelegate::answeredBy<ActionViewController>().contains(op);
    }
    void currencySelectedWithCode(const std::string& code) override;
    void regionSelectedWithRegion(const std::string& localeIdentifier) override;
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                        mail::MailComposeResult result,
                                        std::optional<std::string> error) override;

  private:
    void loadInput();
    // The text, and whether it was cut at kMaximumTextBytes.
    static std::pair<std::string, bool> capped(const std::string& text);

    std::weak_ptr<ActionView> view_;
    std::optional<std::vector<ExtensionItem>> inputItems_;
    foundation::NumberFormatter fromCurrencyNumberFormatter_;
    std::string fromCurrencyCode_, toCurrencyCode_;
    bool isAutoDetectMode_ = true;
    bool isAutoRegionMode_ = true;
    std::vector<DetectedCurrencyObject> allDetectedObjects_;
    std::optional<DetectedCurrencyObject> selectedCurrencyObject_;
    bool inputSelectionMode_ = false;
    bool outputSelectionMode_ = false;
    std::optional<std::string> inputText_;
    bool outputHidden_ = true;
};
