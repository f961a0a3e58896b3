#pragma once
// What `varnel --open-url URL`, `varnel --shortcut TYPE`, `varnel --search-result ID` or
// `varnel --continue-activity` hands a running instance: one line, "open-url <url>",
// "shortcut <type>", "search-result <identifier>" or "continue-activity" (the offer itself is read
// from the hand-off folder), at most 4 KiB, without control characters.
#include <optional>
#include <string>
#include <string_view>

struct InstanceMessage {
    enum class Kind { openURL, shortcut, searchResult, continueActivity };
    static constexpr std::size_t maximumLength = 4096;

    Kind kind;
    std::string argument;

    // None for an argument that cannot travel (empty, too long, control characters).
    std::optional<std::string> encoded() const;
    static std::optional<InstanceMessage> decode(std::string_view line);
    bool operator==(const InstanceMessage&) const = default;
};
