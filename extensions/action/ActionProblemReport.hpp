#pragma once
// The problem-report mail of the action: the shared text (escaped, so it shows as sent and
// cannot add markup), then the build, device, system and locale.
#include <string>

#include "platform/mail/MailMessage.hpp"

class ActionProblemReport {
  public:
    ActionProblemReport() = delete;

    static constexpr const char* subject = "Varnel: Action Extension";

    // The setting VARNEL_SUPPORT_ADDRESS, else the maker's default.
    static std::string supportAddress();
    static std::string escapeHTML(const std::string& text);
    static std::string body(const std::string& sharedText);
    static mail::MailMessage message(const std::string& sharedText);
};
