/*
 * Gathers what a feedback mail needs: a recipient, an HTML footer describing the app, device,
 * system and locale, and the log as a separate attachment. When mail cannot be sent, the alert
 * shows the same recipient and offers to copy it. Missing information is replaced or left out, so
 * a footer is still produced.
 */
#include "app/charts/GraphFeedbackMail.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/Device.hpp"
#include "app/preferences/Log.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/store/AppVersion.hpp"
#include "platform/ui/Pasteboard.hpp"

namespace {

std::map<std::string, std::string> osRelease() {
    std::map<std::string, std::string> fields;
    // The second path is tried when the first cannot be opened or yields no fields; fields of the
    // two files are never mixed.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // Splitting at the first "=" keeps further ones as part of the value.
            auto eq = line.find('=');
            if (eq == std::string::npos || line.starts_with('#')) continue;
            std::string value = line.substr(eq + 1);
            // Removes the surrounding quotes, so "12" in quotes becomes 12. The size test matters:
            // for a lone quote, size() - 2 would wrap around to a huge length.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            fields[line.substr(0, eq)] = value;
        }
        if (!fields.empty()) break;
    }
    return fields;
}

} // namespace

std::string GraphFeedbackMail::supportAddress() {
    const char* setting = std::getenv("VARNEL_SUPPORT_ADDRESS");
    // A variable that is set but empty counts as unset.
    return setting && *setting ? setting : "feedback@halvenworks.example";
}

std::string GraphFeedbackMail::operatingSystem() {
    auto fields = osRelease();
    // The name is required and the version optional: NAME=Foo with VERSION_ID=12 gives "Foo 12",
    // and without the version just "Foo".
    if (fields.count("NAME")) {
        std::string s = fields["NAME"];
        if (fields.count("VERSION_ID")) s += " " + fields["VERSION_ID"];
        return s;
    }
    struct utsname u {};
    // Without a distribution name, the kernel's name and release stand in.
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
    return "Linux";
}

std::string GraphFeedbackMail::footer() {
    // An absent build number leaves empty parentheses after the version.
    return "<br><br>-------------------------<br> App: Varnel v" +
           store::AppVersion::shared().shortVersion() + "(" +
           store::AppVersion::shared().buildVersion().value_or("") +
           ") <br> Device: " + Device::current().description() + " <br> OS: " + operatingSystem() +
           " <br> Locale: " + foundation::Locale::current().identifier();
}

std::optional<mail::MailAttachment> GraphFeedbackMail::logAttachment() {
    auto text = foundation::files::read(Log::fileURL());
    // An unreadable log gives no attachment. message() does not add the log itself, so that is
    // left to its caller.
    if (!text) return std::nullopt;
    return mail::MailAttachment{text.value(), "application/txt", "logFile.txt"};
}

mail::MailMessage GraphFeedbackMail::message() {
    mail::MailMessage m;
    m.subject = "Varnel: " + foundation::T("Feedback");
    m.toRecipients = {supportAddress()};
    m.body = footer();
    // The footer separates its lines with <br>, which a plain-text body would show literally.
    m.bodyIsHTML = true;
    return m;
}

std::shared_ptr<ui::AlertController> GraphFeedbackMail::cannotSendMailAlert() {
    // Read once, so the address shown and the address copied are the same.
    std::string address = supportAddress();
    auto alert = std::make_shared<ui::AlertController>(
        foundation::localizedCapitalized(foundation::T("Cannot Send Email")),
        foundation::T("Email Address to Contact") + "\n" + address, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(foundation::localizedCapitalized(foundation::T("Cancel")),
                                     ui::AlertAction::Style::cancel));
    // The handler runs after this function has returned, so it holds its own copy of the address.
    alert->addAction(ui::AlertAction(foundation::localizedCapitalized(foundation::T("Copy")) + " " +
                                         foundation::localizedCapitalized(foundation::T("Email Address")),
                                     ui::AlertAction::Style::defaultStyle, [address](const ui::AlertAction&) {
                                         ui::Pasteboard::general().setString(address);
                                         FeedbackManager::shared().play(14);
                                     }));
    return alert;
}
