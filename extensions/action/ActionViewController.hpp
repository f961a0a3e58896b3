#pragma once
// The action's one screen, as a presenter over its view (ActionView): reads the first plain-text
// attachment handed over, finds the amounts in it (currency amounts first, then plain numbers),
// converts the chosen one at the latest rates (downloading them when older than the user's update
// frequency), lets the user change the currencies and the region whose number format is read,
// hands the conversion to the app and writes a problem report.
//
// Threads: main thread only, but for detection: a text of other programs may hold any number of
// amounts, so it is searched on a queue of its own while the screen shows that it is looking, and
// the result (cut at kMaximumListedAmounts) comes back to the main loop; a result that a later
// detection has overtaken is dropped. An attachment's load and a rate download may answer on any
// thread; their work is posted to the main run loop first.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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
#include "platform/foundation/SerialQueue.hpp"
#include "platform/mail/MailComposeViewController.hpp"

class ActionViewController : public DetectedNumbersViewDelegate,
                             public CurrencyVCDelegate,
                             public RegionVCDelegate,
                             public mail::MailComposeViewControllerDelegate,
                             public std::enable_shared_from_this<ActionViewController> {
  public:
    // Longer shared texts are cut there (at a character boundary) before detection.
    static constexpr std::size_t kMaximumTextBytes = 1024 * 1024;
    // More amounts than anyone picks from: the list stops there, so showing it stays quick.
    static constexpr std::size_t kMaximumListedAmounts = 1000;

    // The input items the host handed over; none without an extension context.
    explicit ActionViewController(std::optional<std::vector<ExtensionItem>> inputItems = std::nullopt);
    // Detections still queued find themselves overtaken and stop at once.
    ~ActionViewController() override;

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
    // A detection runs, or its result has not been shown yet.
    bool isDetecting() const { return detecting_; }
    // The queue that searches the texts (one for the process), and whether it is searching now.
    static foundation::SerialQueue& detectionQueue();
    static bool isSearching();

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
    // Opens the app on the link; true when its program started. When it cannot start, or ends
    // with a failure, an alert says the app cannot be opened.
    bool appBtnTapped();
    // A hand-off whose program has neither ended nor run for kHandOffSettleSeconds yet.
    bool isHandingOff() const { return pendingHandOffs_ > 0; }
    // How long an app that keeps running must have run to count as opened.
    static constexpr double kHandOffSettleSeconds = 2;
    void reportBtnTapped();
    void showMailUnavailableAlert();
    void showAppUnavailableAlert();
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
    // The label shows a few lines of the text: their start fills them, and a megabyte of text is
    // never laid out.
    static constexpr std::size_t kShownTextBytes = 2048;
    // What one detection found, and the formatter as it left it.
    struct Detection {
        std::vector<DetectedCurrencyObject> found;
        foundation::NumberFormatter formatter;
    };
    static Detection findAmounts(const std::string& text, bool autoDetect,
                                 foundation::NumberFormatter formatter, const std::vector<std::string>& codes,
                                 const std::function<bool()>& overtaken);
    void showDetection(Detection detection);
    void loadInput();
    // The text's first `bytes` at most (ending on a whole character), and whether it was cut.
    static std::pair<std::string, bool> capped(const std::string& text, std::size_t bytes);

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
    bool detecting_ = false;
    int pendingHandOffs_ = 0;
    // The number of the latest detection; workers compare theirs with it.
    std::shared_ptr<std::atomic<std::uint64_t>> latestDetection_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
};
