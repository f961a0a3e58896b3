#pragma once
// The settings screen: the sound and status-bar switches, the rows that open the theme screen,
// the more-options screen, the keypad layout and the pencil's option list, the review, feedback,
// share and gift rows, the credits, and the version line under the app's branding with its
// confetti icon. The screens it opens are made on first use and kept.
#include <memory>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/settings/ConfettiIconHostView.hpp"
#include "app/settings/FromUIKit.hpp"
#include "app/settings/KBReorderVC.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "app/settings/OtherAppsView.hpp"
#include "app/settings/ThemesVC.hpp"
#include "app/settings/TwitterIconView.hpp"
#include "app/walkthrough/KTWalkThroughDelegate.hpp"
#include "platform/mail/MailComposeViewController.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/AdaptivePresentationControllerDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Switch.hpp"

class SettingsVC : public HKModalViewContoller,
                   public ScrollIndicatingDelegate<ui::ScrollViewDelegate>,
                   public ui::AdaptivePresentationControllerDelegate,
                   public KTWalkThroughDelegate,
                   public mail::MailComposeViewControllerDelegate {
  public:
    SettingsVC();

    std::shared_ptr<ui::Switch> soundSwitch() const { return soundSwitch_.lock(); }
    std::shared_ptr<ui::Switch> statusBarSwitch() const { return statusBarSwitch_.lock(); }
    std::shared_ptr<ui::Label> verLabel() const { return verLabel_.lock(); }
    std::shared_ptr<ui::Button> colorBtn() const { return colorBtn_.lock(); }
    std::shared_ptr<ui::Button> creditBtn() const { return creditBtn_.lock(); }
    std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    std::shared_ptr<ui::View> applePencilOptionUIStackView() const { return applePencilRow_.lock(); }
    const std::vector<std::shared_ptr<ui::Label>>& allLargeLabels() const { return allLargeLabels_; }
    const std::vector<std::shared_ptr<ui::Switch>>& allUISwitch() const { return allUISwitch_; }
    const std::shared_ptr<FromUIKit>& toIconView() const { return toIconView_; }
    std::shared_ptr<ConfettiIconHostView> iconView() const { return iconView_.lock(); }

    // Made on first use, kept for the screen's life.
    const std::shared_ptr<ThemesVC>& themeVC();
    const std::shared_ptr<MoreOptionVC>& moreOptionVC();
    const std::shared_ptr<KBReorderVC>& kbReorderVC();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void updateDefaultUI() override;

    void soundValueChanged();
    void statusBarValueChanged();
    void colorBtnTapped();
    void moreOptionBtnTapped();
    void reorderBtnTapped();
    void applePencilBtnTapped();
    // The help menu and the maker's contact sheet: the app's bottom sheet, or a popover at the
    // button in a regular-by-regular window.
    void helpBtnTapped() { showHelpMenu(topbarOtherBtn()); }
    void showHelpMenu(const std::shared_ptr<ui::View>& sender);
    // The eight-page walkthrough over the screen; the card grows to full height while it shows
    // (unless modal screens are kept full height) and shrinks back once it is dismissed.
    void showHelpTips();
    void walkthroughDidDismissed() override;
    bool respondsTo(KTWalkThroughDelegate::Op op) const override {
        return KTWalkThroughDelegate::answeredBy<SettingsVC>().contains(op);
    }
    // The help menu's and the contact sheet's popovers fade out at once when tapped away.
    bool presentationControllerShouldDismiss(ui::PresentationController& popover) override;
    bool respondsTo(ui::AdaptivePresentationControllerDelegate::Op op) const override {
        return ui::AdaptivePresentationControllerDelegate::answeredBy<SettingsVC>().contains(op);
    }
    using ScrollIndicatingDelegate<ui::ScrollViewDelegate>::respondsTo;
    void companyContactBtnTapped() { showContactSheet(companyContactBtn_.lock()); }
    void showContactSheet(const std::shared_ptr<ui::View>& sender);
    void creditsBtnTapped();
    void designerWebBtnTapped();
    void designerTwtrBtnTapped();
    // The first of the network's client app, its own app and its mobile web page that opens.
    void openSocialProfile(const std::string& handle);
    // Feedback kind 0, then the link; openLinkSilently without the feedback.
    void openLink(const std::string& link);
    void openLinkSilently(const std::string& link);
    std::shared_ptr<ui::Button> companyContactBtn() const { return companyContactBtn_.lock(); }
    std::shared_ptr<ui::ImageView> designerImageView() const { return designerImageView_.lock(); }
    std::shared_ptr<ui::ImageView> quondelWrdmarkImageView() const { return quondelWrdmarkImageView_.lock(); }
    const std::shared_ptr<TwitterIconView>& twitterIconView() const { return twitterIconView_; }
    const std::shared_ptr<OtherAppsView>& otherAppsView() const { return otherAppsView_; }
    // Whether the pencil's row shows: a pencil that takes double taps, a pad, and the option chosen once.
    static bool showsPencilRow();

    // Support mails: through the mail composer, or the cannot-send alert when no mail client is set.
    static std::string helpMailSubject();
    static std::string feedbackMailSubject();
    void composeMail();
    void composeFeedbackMail();
    // The composer goes, animated, whatever became of the mail.
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                        mail::MailComposeResult result,
                                        std::optional<std::string> error) override;
    void showCannotSendEmailAlert();
    // The share sheet with the item source's text and the product page.
    std::shared_ptr<ui::ActivityViewController> shareApp();
    void shareBtnTapped() { shareApp(); }
    void likeBtnTapped();
    void giftBtnTapped();

  private:
    friend struct SettingsVCFile;
    ScrollIndicatorDriver& scrollIndicator() override;
    void presentSheet(const std::shared_ptr<class HKAlertController>& sheet,
                      const std::shared_ptr<ui::View>& sender);
    void push(const std::shared_ptr<ui::ViewController>& screen);
    void presentMail(const std::string& subject);

    std::weak_ptr<ui::Switch> soundSwitch_, statusBarSwitch_;
    std::weak_ptr<ui::Label> verLabel_, creditLabel_, otherAppLabel_;
    std::weak_ptr<ui::Button> colorBtn_, creditBtn_;
    std::vector<std::shared_ptr<ui::Button>> chevrons_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<ui::StackView> stackView_;
    std::weak_ptr<ui::View> applePencilRow_;
    std::weak_ptr<ConfettiIconHostView> iconView_;
    std::vector<std::shared_ptr<ui::Label>> allLargeLabels_, allSmallLabels_;
    std::vector<std::shared_ptr<ui::Switch>> allUISwitch_;
    std::shared_ptr<FromUIKit> toIconView_ = std::make_shared<FromUIKit>();
    std::shared_ptr<ThemesVC> themeVC_;
    std::weak_ptr<ui::Button> companyContactBtn_, designerWebBtn_;
    std::weak_ptr<ui::ImageView> designerImageView_, quondelWrdmarkImageView_;
    std::shared_ptr<TwitterIconView> twitterIconView_;
    std::shared_ptr<OtherAppsView> otherAppsView_;
    ScrollIndicatorDriver driver_;
    int helpToken_ = 0;
    std::shared_ptr<MoreOptionVC> moreOptionVC_;
    std::shared_ptr<KBReorderVC> kbReorderVC_;
};
