#pragma once
// The mail composer. The owner fills the message and presents it; once on screen it hands the
// message to the shared MailTransport (the desktop's own mail client takes it from there) and
// tells its delegate how that went. Ask canSendMail() before making one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mail/MailMessage.hpp"
#include "platform/ui/ViewController.hpp"

namespace mail {

enum class MailComposeResult { cancelled, saved, sent, failed };

class MailComposeViewController;

class MailComposeViewControllerDelegate {
  public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller,
                                                MailComposeResult result,
                                                std::optional<std::string> error) = 0;
};

class MailComposeViewController : public ui::ViewController {
  public:
    static bool canSendMail();

    std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const {
        return delegate_.lock();
    }
    void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> d) {
        delegate_ = std::move(d);
    }

    void setSubject(std::string subject) { message_.subject = std::move(subject); }
    void setToRecipients(std::vector<std::string> to) { message_.toRecipients = std::move(to); }
    void setMessageBody(std::string body, bool isHTML) {
        message_.body = std::move(body);
        message_.bodyIsHTML = isHTML;
    }
    void addAttachmentData(std::string data, std::string mimeType, std::string fileName) {
        message_.attachments.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
    }
    const MailMessage& message() const { return message_; }

    void loadView() override;
    // Hands the message over once, then reports to the delegate.
    void viewDidAppear(bool animated) override;

  private:
    MailMessage message_;
    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    bool handedOver_ = false;
};

} // namespace mail
