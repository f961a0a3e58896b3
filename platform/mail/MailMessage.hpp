/*
 * Plain values that the composer's setters fill and a transport reads; two messages are equal when
 * all their fields are, attachments and their order included.
 */
#pragma once
// A message as the composer collects it.
#include <string>
#include <vector>

namespace mail {

struct MailAttachment {
    std::string data;
    std::string mimeType;
    std::string fileName;
    bool operator==(const MailAttachment&) const = default;
};

struct MailMessage {
    std::string subject;
    std::vector<std::string> toRecipients;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
    bool operator==(const MailMessage&) const = default;
};

} // namespace mail
