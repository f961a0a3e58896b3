#pragma once
// One message between the phone and the watch on the session's socket: a 4-byte big-endian
// length, then the message as a tagged property-value text ({"kind", "body"}), so dates, data and
// numbers keep their kinds. Messages over 1 MiB are refused.
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.hpp"

namespace connectivity {

struct WatchMessage {
    static constexpr std::size_t maximumSize = 1 << 20;
    static constexpr const char* applicationContext = "applicationContext";
    static constexpr const char* userInfo = "userInfo";

    std::string kind;
    foundation::PropertyDictionary body;

    // The framed bytes.
    std::string encode() const;
    // Takes the first whole message off the front of `buffer`. None while it is incomplete;
    // `broken` is set when the bytes cannot be a message (the link is then closed).
    static std::optional<WatchMessage> take(std::string& buffer, bool& broken);
};

} // namespace connectivity
