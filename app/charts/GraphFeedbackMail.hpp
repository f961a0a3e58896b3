#pragma once
// The feedback mail of the rate-history screen: subject, the maker's support address, a footer
// that tells the app's version and build, the device, the operating system and the locale, and
// the app's log attached.
#include <memory>
#include <optional>
#include <string>

#include "platform/mail/MailMessage.hpp"
#include "platform/ui/AlertController.hpp"

class GraphFeedbackMail {
  public:
    GraphFeedbackMail() = delete;

    // The support address: the setting VARNEL_SUPPORT_ADDRESS, else the maker's default.
    static std::string supportAddress();
    // The running system's name and version ("Debian GNU/Linux 12"), from os-release, else uname.
    static std::string operatingSystem();
    static std::string footer();
    // The log attachment; none when the log cannot be read.
    static std::optional<mail::MailAttachment> logAttachment();
    // The message without its attachment.
    static mail::MailMessage message();
    // For a device without mail: the support address, with an action that copies it (and plays
    // the success feedback).
    static std::shared_ptr<ui::AlertController> cannotSendMailAlert();
};
