/*
 * Puts together a support mail from the shared text and facts about the build and device; message
 * is the entry point and uses the other three methods.
 */
#include "extensions/action/ActionProblemReport.hpp"

#include <cstdlib>

#include "app/preferences/Device.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/store/AppVersion.hpp"

std::string ActionProblemReport::supportAddress() {
    const char* setting = std::getenv("VARNEL_SUPPORT_ADDRESS");
    // A variable that is set but empty counts as unset, so the mail does not go out without a
    // recipient.
    return setting && *setting ? setting : "feedback@halvenworks.example";
}

std::string ActionProblemReport::escapeHTML(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass into a new string: the ampersand of an entity just written is not escaped a second
    // time.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ActionProblemReport::body(const std::string& sharedText) {
    const auto& version = store::AppVersion::shared();
    // Without a build number the parentheses stay, empty.
    return escapeHTML(sharedText) + "<br><br>-------------------------<br> App: Varnel v" +
           version.shortVersion() + "(" + version.buildVersion().value_or("") +
           ") <br> Device: " + Device::current().description() + " <br> OS: " + Device::systemName() + " " +
           Device::systemVersion() + " <br> Locale: " + foundation::Locale::current().identifier();
}

mail::MailMessage ActionProblemReport::message(const std::string& sharedText) {
    mail::MailMessage m;
    m.subject = subject;
    m.toRecipients = {supportAddress()};
    m.body = body(sharedText);
    // The body's line breaks are HTML tags, so a plain-text mail would show them as text.
    m.bodyIsHTML = true;
    return m;
}
