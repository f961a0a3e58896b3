// The settings screen's outward entries: the help menu and the contact sheet, the two support
// mails, the cannot-send alert, sharing, the store's review and gift pages, and the maker's and
// designer's links.
#include "app/charts/GraphFeedbackMail.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/HKShareActivityItemSource.hpp"
#include "app/settings/SettingsArt.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/SocialLinks.hpp"
#include "app/settings/StoreLinks.hpp"
#include "app/walkthrough/KTWalkThroughView.hpp"
#include "app/walkthrough/KTWalkThroughWeakDelegate.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/mail/MailComposeViewController.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/ui/ActivityViewController.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/PresentationController.hpp"

namespace {

// The key is translated first and the translation is then capitalised, so the key has to be
// spelled exactly as the string table has it.
std::string capitalisedText(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

} // namespace

// This subject is fixed English in every language; only the feedback subject passes a word through
// the string table.
std::string SettingsVC::helpMailSubject() {
    return "Varnel: Help";
}

std::string SettingsVC::feedbackMailSubject() {
    return "Varnel: " + foundation::T("Feedback");
}

// The check comes before the composer is made, because presentMail does not ask again whether mail
// can be sent. Kind 3 goes with the refusal and kind 0 with going ahead.
void SettingsVC::composeMail() {
    if (!mail::MailComposeViewController::canSendMail()) {
        showCannotSendEmailAlert();
        FeedbackManager::shared().play(3);
        return;
    }
    FeedbackManager::shared().play(0);
    presentMail(helpMailSubject());
}

// The same guard as composeMail; only the subject of the resulting mail differs.
void SettingsVC::composeFeedbackMail() {
    if (!mail::MailComposeViewController::canSendMail()) {
        FeedbackManager::shared().play(3);
        showCannotSendEmailAlert();
        return;
    }
    FeedbackManager::shared().play(0);
    presentMail(feedbackMailSubject());
}

// Shared end of composeMail and composeFeedbackMail, which differ only in the subject they pass.
// Precondition: the caller has already seen canSendMail() answer true.
void SettingsVC::presentMail(const std::string& subject) {
    auto composer = std::make_shared<mail::MailComposeViewController>();
    composer->setSubject(subject);
    composer->setToRecipients({GraphFeedbackMail::supportAddress()});
    // The second argument marks the body as HTML, so the footer has to stay valid markup.
    composer->setMessageBody(GraphFeedbackMail::footer(), true);
    // selfController() yields the screen as a plain view controller, and the cast crosses to its
    // mail delegate side. The delegate is what closes the composer, in
    // mailComposeControllerDidFinish; without it that dismissal would not run.
    composer->setMailComposeDelegate(
        std::dynamic_pointer_cast<mail::MailComposeViewControllerDelegate>(selfController()));
    present(composer, true);
}

void SettingsVC::mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                                mail::MailComposeResult, std::optional<std::string>) {
    controller.dismiss(true);
}

// Stands in for the composer when mail cannot be sent: the message shows the support address on a
// line of its own, and the second button puts it on the pasteboard. Cancel needs no handler.
void SettingsVC::showCannotSendEmailAlert() {
    const auto address = GraphFeedbackMail::supportAddress();
    auto alert = std::make_shared<ui::AlertController>(
        capitalisedText("Cannot Send Email"), foundation::T("Email Address to Contact") + "\n" + address,
        ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(capitalisedText("Cancel"), ui::AlertAction::Style::cancel));
    // The address is captured by value because the button is tapped after this method has returned
    // and its local is gone.
    alert->addAction(ui::AlertAction(capitalisedText("Copy") + " " + capitalisedText("Email Address"),
                                     ui::AlertAction::Style::defaultStyle, [address](const ui::AlertAction&) {
                                         ui::Pasteboard::general().setString(address);
                                         FeedbackManager::shared().play(14);
                                     }));
    present(alert, true);
}

// Builds the sheet from three items, then attaches the closures that adapt the text and the
// subject to the destination, and presents it last so that they are in place when the sheet
// appears. The sheet is also returned, which shareBtnTapped ignores.
std::shared_ptr<ui::ActivityViewController> SettingsVC::shareApp() {
    FeedbackManager::shared().play(0);
    const HKShareActivityItemSource source;
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityViewController::Item>{
        {source.placeholderItem(), std::nullopt, std::nullopt},
        {std::nullopt, StoreLinks::fromEnvironment().shareURL(), std::nullopt},
        {std::nullopt, std::nullopt, SettingsArt::shareImage()},
    });
    // The text item answers per destination: a mail gets its own greeting and subject.
    sheet->itemForActivityType = [source](std::size_t index,
                                          const std::string& activityType) -> std::optional<std::string> {
        // Indexes 1 and 2 are the link and the image, which have no wording that depends on the
        // destination.
        if (index != 0) return std::nullopt;
        return source.itemForActivityType(activityType);
    };
    // Like the closure above, this one holds its own copy of the source, since the sheet asks for
    // the subject after shareApp has returned.
    sheet->subjectForActivityType = [source](const std::string& activityType) {
        return source.subjectForActivityType(activityType);
    };
    sheet->excludedActivityTypes = {"com.apple.UIKit.activity.SaveToCameraRoll",
                                    "com.apple.UIKit.activity.AddToReadingList",
                                    "com.apple.UIKit.activity.AssignToContact"};
    FeedbackManager::shared().play(0);
    present(sheet, true);
    return sheet;
}

// The store settings are read from the environment at each tap, so no link is kept in the screen.
void SettingsVC::likeBtnTapped() {
    FeedbackManager::shared().play(0);
    store::URLOpener::shared().openURL(StoreLinks::fromEnvironment().reviewURL());
}

void SettingsVC::giftBtnTapped() {
    FeedbackManager::shared().play(0);
    // The store app's scheme has no handler here: the gift page opens on the web.
    store::URLOpener::shared().openURL(StoreLinks::fromEnvironment().giftWebURL());
}

// A null sender is allowed and gives no source rectangle, instead of being dereferenced for its
// bounds. That can happen with showContactSheet, whose button comes from a weak pointer.
void SettingsVC::presentSheet(const std::shared_ptr<HKAlertController>& sheet,
                              const std::shared_ptr<ui::View>& sender) {
    // The bottom sheet from a compact screen; a popover at the sender (with feedback kind 8 and
    // without the cancel group) in a regular-by-regular window.
    HKAlertController::presentAlert(sheet, *this, sender,
                                    sender ? std::optional(sender->bounds()) : std::nullopt);
}

// Both entries run after this method has returned, so they reach the screen through a weak pointer
// and a member function pointer instead of capturing this.
void SettingsVC::showHelpMenu(const std::shared_ptr<ui::View>& sender) {
    auto sheet = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    std::weak_ptr<ui::ViewController> weak = selfController();
    // Turns a member function without arguments into a callback for an entry. The inner lambda
    // copies the weak pointer and the action, since run itself is a local. While the action runs,
    // s keeps the screen alive; if the screen is already gone, the tap does nothing.
    const auto run = [weak](void (SettingsVC::*action)()) {
        return [weak, action] {
            if (auto s = std::dynamic_pointer_cast<SettingsVC>(weak.lock())) ((*s).*action)();
        };
    };
    sheet->addAction(HKAlertAction::make(capitalisedText("Help+Tips"), HKAlertActionStyle::defaultStyle,
                                         false, run(&SettingsVC::showHelpTips)));
    sheet->addAction(HKAlertAction::make(capitalisedText("Contact"), HKAlertActionStyle::defaultStyle, false,
                                         run(&SettingsVC::composeMail)));
    sheet->addAction(HKAlertAction::make(capitalisedText("Cancel"), HKAlertActionStyle::cancel, false, {}));
    presentSheet(sheet, sender);
}

// Fills in the walkthrough completely before show: its button text, delegate, and three lists that
// belong together by index. Page 1, counted from 0, takes the title "Camera", the description
// about converting with the camera, and the video "scan". A page added, removed or moved has to
// change in all three lists.
void SettingsVC::showHelpTips() {
    using foundation::T;
    auto walkthrough = KTWalkThroughView::make();
    walkthrough->updateDefaultUI();
    walkthrough->skipBtnText = T("Close");
    walkthrough->skipBtn()->setTitle(walkthrough->skipBtnText, ui::stateNormal);
    // The walkthrough reports its end through this delegate, and walkthroughDidDismissed then
    // undoes the change of height made below.
    walkthrough->delegate = std::make_shared<KTWalkThroughWeakDelegate>(
        std::dynamic_pointer_cast<KTWalkThroughDelegate>(selfController()));
    walkthrough->headerTitle = "";
    walkthrough->titles = std::vector<std::string>{
        capitalisedText("Convert in Safari"), T("Camera"),
        capitalisedText("Bookmarks"),         capitalisedText("Quick access menu"),
        capitalisedText("Custom Actions"),    capitalisedText("Custom Exchange Rate"),
        capitalisedText("Transaction Fee"),   capitalisedText("More")};
    // The two empty strings hold the places of pages 5 and 6, the custom exchange rate and the
    // transaction fee. Dropping them would move the last description from page 7 to page 5.
    walkthrough->descriptions = std::vector<std::string>{
        T("Quickly convert currencies in safari"),
        T("Convert currencies with your camera"),
        T("Save conversions with a label"),
        T("Long press and quickly change themes, activate quick actions, etc.,"),
        T("Create actions like custom rate & quickly access them through quick access menu"),
        "",
        "",
        T("View historical cart, frequently used denomination, etc.,")};
    walkthrough->videos =
        std::vector<std::string>{"safari_convert", "scan",        "bookmark",        "haptic_touch",
                                 "quick_action",   "custom_rate", "transaction_fee", "chart"};
    // A toggle, not a set: it has to be matched by exactly one more call, the one in
    // walkthroughDidDismissed under the same condition. Changing the condition in one place only
    // would leave the card at the wrong height.
    if (!UserDefaultsManager::isShowModalFullscreen()) togglePresentMode(false);
    walkthrough->show(*this, *view());
}

// The second half of the toggle pair begun in showHelpTips.
void SettingsVC::walkthroughDidDismissed() {
    if (!UserDefaultsManager::isShowModalFullscreen()) togglePresentMode(false);
}

// The answer is always true, so this hook never holds a dismissal back. It is used for its timing:
// the container, if there is one, turns transparent before the dismissal goes on.
bool SettingsVC::presentationControllerShouldDismiss(ui::PresentationController& popover) {
    if (auto container = popover.containerView()) container->setAlpha(0);
    return true;
}

// The links are read once when the sheet is made and copied into the entries, so a tap uses the
// values from that moment. The entries call openLinkSilently and openSocialProfile, neither of
// which plays feedback of its own.
void SettingsVC::showContactSheet(const std::shared_ptr<ui::View>& sender) {
    auto sheet = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    std::weak_ptr<ui::ViewController> weak = selfController();
    const auto links = SocialLinks::fromEnvironment();
    // The counterpart of run in showHelpMenu for actions that need an argument: the caller's
    // lambda carries the link or handle, and this wrapper supplies the screen, or skips the action
    // when the screen is gone.
    const auto withScreen = [weak](std::function<void(SettingsVC&)> action) {
        return [weak, action] {
            if (auto s = std::dynamic_pointer_cast<SettingsVC>(weak.lock())) action(*s);
        };
    };
    sheet->addAction(
        HKAlertAction::make(capitalisedText("Facebook"), HKAlertActionStyle::defaultStyle, false,
                            withScreen([links](SettingsVC& s) { s.openLinkSilently(links.makerPage); })));
    sheet->addAction(
        HKAlertAction::make(capitalisedText("Twitter"), HKAlertActionStyle::defaultStyle, false,
                            withScreen([links](SettingsVC& s) { s.openSocialProfile(links.makerHandle); })));
    sheet->addAction(
        HKAlertAction::make(capitalisedText("Webpage"), HKAlertActionStyle::defaultStyle, false,
                            withScreen([links](SettingsVC& s) { s.openLinkSilently(links.makerWeb); })));
    sheet->addAction(HKAlertAction::make(capitalisedText("Cancel"), HKAlertActionStyle::cancel, false, {}));
    presentSheet(sheet, sender);
}

void SettingsVC::openLink(const std::string& link) {
    FeedbackManager::shared().play(0);
    openLinkSilently(link);
}

void SettingsVC::openLinkSilently(const std::string& link) {
    store::URLOpener::shared().openURL(link);
}

void SettingsVC::creditsBtnTapped() {
    openLink(SocialLinks::fromEnvironment().creditsPage);
}

void SettingsVC::designerWebBtnTapped() {
    openLink(SocialLinks::fromEnvironment().designerWeb);
}

// The feedback is played here because openSocialProfile plays none; this button uses kind 17 where
// openLink would play kind 0.
void SettingsVC::designerTwtrBtnTapped() {
    FeedbackManager::shared().play(17);
    openSocialProfile(SocialLinks::fromEnvironment().designerHandle);
}

void SettingsVC::openSocialProfile(const std::string& handle) {
    SocialLinks::fromEnvironment().openProfile(handle, true);
}
