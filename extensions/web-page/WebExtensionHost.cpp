#include "extensions/web-page/WebExtensionHost.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Utf8.hpp"

std::string WebExtensionHost::replyTo(std::string_view messageText) const {
    // A page's text may hold bytes that are no UTF-8: replaced, so the message still reads.
    const nlohmann::json message =
        nlohmann::json::parse(foundation::textFromOutside(messageText), nullptr, false);
    if (message.is_discarded()) return "{}";
    const auto reply = handler_.beginRequest(message);
    if (!reply) return "{}";
    // Page text is not always valid UTF-8; what cannot be encoded is replaced, not thrown.
    return reply->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int WebExtensionHost::run() {
    using Status = webextension::NativeMessagePort::Status;
    for (;;) {
        auto incoming = port_.read();
        switch (incoming.status) {
        case Status::endOfInput:
            return 0;
        case Status::truncated:
            return 1;
        case Status::tooLarge:
            if (!port_.write(R"({"error":"messageTooLarge"})")) return 1;
            continue;
        case Status::message:
            break;
        }
        const std::string reply = replyTo(incoming.text);
        const bool written = reply.size() <= webextension::NativeMessagePort::kMaximumOutgoingBytes
                                 ? port_.write(reply)
                                 : port_.write(R"({"error":"replyTooLarge"})");
        if (!written) return 1;
    }
}
