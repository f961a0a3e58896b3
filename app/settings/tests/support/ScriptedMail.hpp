#pragma once
// A mail client that keeps what it is handed, and says it can send mail unless told otherwise.
#include <vector>

#include "platform/mail/MailTransport.hpp"

namespace settings_testing {

class ScriptedMail : public mail::MailTransport {
  public:
    bool canSendMail() const override { return can; }
    bool compose(const mail::MailMessage& message) override {
        sent.push_back(message);
        return true;
    }
    bool can = true;
    std::vector<mail::MailMessage> sent;
};

} // namespace settings_testing
