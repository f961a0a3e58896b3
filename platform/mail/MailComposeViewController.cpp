/*
 * Shows a short notice while the message goes to the shared transport, then reports the outcome.
 * The view is only the notice; the work happens on the first appearance, and a flag keeps later
 * appearances from sending again.
 */
#include "platform/mail/MailComposeViewController.hpp"

#include "platform/foundation/StringTable.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

namespace mail {

bool MailComposeViewController::canSendMail() {
    return MailTransport::shared().canSendMail();
}

void MailComposeViewController::loadView() {
    // What shows while the desktop's mail client opens.
    auto root = ui::make<ui::View>();
    root->setBackgroundColor(graphics::Color::white(0.97));
    auto label = ui::make<ui::Label>();
    label->setText(foundation::T("Opening your mail app…") + "\n" + message_.subject);
    label->setNumberOfLines(0);
    label->setTextAlignment(graphics::TextAlignment::center);
    // The constraints below place the label, so none may be derived from its autoresizing mask.
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(label);
    // The label is centred and at least 40 narrower than the root, which leaves 20 or more on each
    // side; a long subject wraps, since the number of lines is unlimited.
    ui::LayoutConstraint::activate(
        {label->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
         label->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
         label->widthAnchor().constraintLessThanOrEqualTo(root->widthAnchor(), -40)});
    setView(root);
}

void MailComposeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (handedOver_) return;
    // Set before the transport and the delegate are called, so an appearance during either call
    // returns early too.
    handedOver_ = true;
    bool sent = MailTransport::shared().compose(message_);
    if (auto d = mailComposeDelegate())
        d->mailComposeControllerDidFinish(
            *this, sent ? MailComposeResult::sent : MailComposeResult::failed,
            sent ? std::nullopt
                 : std::optional<std::string>(foundation::T("The mail app could not be opened.")));
}

} // namespace mail
