/*
 * Frames messages for a stream socket, which keeps no message boundaries: encode puts the length
 * in front, and take cuts messages from a buffer that the caller fills with whatever has arrived.
 * Callers repeat take until it returns none, then read broken to tell a bad message from an
 * unfinished one.
 */
#include "platform/connectivity/WatchMessage.hpp"

#include <cstdint>

namespace connectivity {

std::string WatchMessage::encode() const {
    const auto text =
        foundation::PropertyValue(foundation::PropertyDictionary{{"kind", kind}, {"body", body}}).serialize();
    const auto n = static_cast<std::uint32_t>(text.size());
    std::string out;
    // High byte first: a text of 300 bytes gives 0, 0, 1, 44, which take puts back together as 256
    // + 44.
    out.push_back(static_cast<char>(n >> 24));
    out.push_back(static_cast<char>(n >> 16));
    out.push_back(static_cast<char>(n >> 8));
    out.push_back(static_cast<char>(n));
    return out + text;
}

std::optional<WatchMessage> WatchMessage::take(std::string& buffer, bool& broken) {
    broken = false;
    if (buffer.size() < 4) return std::nullopt;
    const auto byte = [&](std::size_t i) {
        // The cast goes through unsigned char because a signed char holding 128 or more would
        // sign-extend and spoil the length.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(buffer[i]));
    };
    const std::uint32_t n = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (n > maximumSize) {
        broken = true;
        return std::nullopt;
    }
    if (buffer.size() < 4 + static_cast<std::size_t>(n)) return std::nullopt;
    const auto value = foundation::PropertyValue::parse(std::string_view(buffer).substr(4, n));
    // Removed after parsing, because the view points into the buffer, but before the checks, so a
    // malformed message is consumed too.
    buffer.erase(0, 4 + static_cast<std::size_t>(n));
    const auto* dict = value ? value->dictionary() : nullptr;
    const auto kind = dict ? dict->find("kind") : foundation::PropertyDictionary::const_iterator{};
    const auto body = dict ? dict->find("body") : foundation::PropertyDictionary::const_iterator{};
    if (!dict || kind == dict->end() || body == dict->end() || !kind->second.string() ||
        !body->second.dictionary()) {
        broken = true;
        return std::nullopt;
    }
    return WatchMessage{*kind->second.string(), *body->second.dictionary()};
}

} // namespace connectivity
