#pragma once
// A view controller with the message banner and nothing else (the converter screen's base).
#include <optional>
#include <string>

#include "app/interface-kit/HKMessageBanner.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "platform/ui/ViewController.hpp"

class HKViewController : public ui::ViewController, public ThemeRefreshing {
  public:
    HKMessageBanner& messageBanner() { return banner_; }
    const HKMessageBanner& messageBanner() const { return banner_; }

    // Builds the hidden banner (once, when the view loads).
    virtual void setupMessageView();
    // kind: false a notice, true an error, none a neutral banner; auto-hide after 2 seconds.
    virtual void showMessage(const std::string& text, std::optional<bool> kind, bool autoHide,
                             bool showActivity);
    virtual void hideMessage();

    // The banner, then the theme refresh sent as a message (the subclass's override runs).
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The default body, then the banner's blur for the theme mode.
    void updateDefaultUI() override;

  private:
    HKMessageBanner banner_;
};
