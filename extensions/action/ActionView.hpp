#pragma once
// What the action screen shows, as its presenter (ActionViewController) drives it. The windowed
// and headless screen (ActionScreen) and the tests' recording view implement it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pickers/SelectionMode.hpp"
#include "packages/detector/DetectedCurrencyObject.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/mail/MailComposeViewController.hpp"

class ActionView {
  public:
    // The converted amount as the result label formats it.
    struct Output {
        double result = 0;
        std::shared_ptr<foundation::NumberFormatter> formatter;
        std::string currencyCode;
    };
    // The texts of the appearance refresh.
    struct Header {
        std::string inputCode, outputCode, regionTitle, dateText;
    };

    virtual ~ActionView() = default;

    virtual bool interfaceIsDark() const = 0;
    virtual void setSharedText(const std::string& text) = 0;
    // Input row at the bottom, or at the top.
    virtual void setInputAtBottom(bool bottom) = 0;
    // Shown with the text, or hidden (none).
    virtual void setMessage(const std::optional<std::string>& text) = 0;
    // The output row and the divider between the rows.
    virtual void setOutputRowHidden(bool hidden) = 0;
    // The list of found amounts: its items, the highlighted one, whether it shows.
    virtual void setDetectedObjects(const std::vector<DetectedCurrencyObject>& objects) = 0;
    virtual void setSelectedId(const std::string& id) = 0;
    virtual void setListHidden(bool hidden) = 0;
    virtual void setInputNumberText(const std::string& text) = 0;
    // The converted amount; none clears it.
    virtual void setOutput(const std::optional<Output>& output) = 0;
    virtual void setHeader(const Header& header) = 0;

    virtual void pushCurrencyPicker(SelectionMode mode, const std::string& selectedCode) = 0;
    virtual void pushRegionPicker(const std::optional<std::string>& selectedRegionCode) = 0;
    // The sheet of "Auto", "Select" and "Cancel"; its actions call back the presenter.
    virtual void showRegionSheet() = 0;
    virtual void presentMail(std::shared_ptr<mail::MailComposeViewController> composer) = 0;
    virtual void dismissMail() = 0;
    virtual void showMailUnavailableAlert(const std::string& title, const std::string& message,
                                          const std::string& cancelTitle, const std::string& copyTitle) = 0;
    // The app could not be opened: an alert with one button that closes it.
    virtual void showAppUnavailableAlert(const std::string& title, const std::string& message,
                                         const std::string& okTitle) = 0;
    // Ends the run, handing back the items as they came.
    virtual void completeRequest() = 0;
};
