#pragma once
// Where a composed message goes. The system transport hands it to the desktop's mail client with
// xdg-email, run with an argument vector (never through a shell), attachments written as files
// into a private folder. Tests install a transport of their own with
// foundation::Shared<MailTransport>::Override.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Shared.hpp"
#include "platform/mail/MailMessage.hpp"

namespace mail {

class MailTransport {
  public:
    virtual ~MailTransport() = default;
    static MailTransport& shared() { return foundation::Shared<MailTransport>::ref(); }
    static std::shared_ptr<MailTransport> makeShared();

    // A mail client is there to take a message.
    virtual bool canSendMail() const = 0;
    // Hands the message over; false when the client could not be started.
    virtual bool compose(const MailMessage& message) = 0;
};

// The share sheet's Email hands its message to the shared transport (as plain text). Programs that
// share call this once at start.
void connectShareSheet();

class XdgMailTransport : public MailTransport {
  public:
    bool canSendMail() const override;
    bool compose(const MailMessage& message) override;

    // The argument vector for xdg-email (attachments already written at `attachmentPaths`).
    static std::vector<std::string> arguments(const MailMessage& message,
                                              const std::vector<std::filesystem::path>& attachmentPaths);
    // The body as plain text: line-break tags become line ends, other tags are dropped and the
    // basic entities decoded.
    static std::string plainText(const std::string& html);
};

} // namespace mail
