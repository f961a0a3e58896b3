/*
 * Turns a message into its single text line and back. Both directions apply the same check to the
 * argument, so a line produced by encoded is also accepted by decode.
 */
#include "app/shell/InstanceMessage.hpp"

namespace {

constexpr std::string_view openURLWord = "open-url ";
constexpr std::string_view shortcutWord = "shortcut ";
constexpr std::string_view searchResultWord = "search-result ";
constexpr std::string_view continueActivityLine = "continue-activity";

// The 16 bytes held back cover the longest word and the newline: 4080 + 14 + 1 = 4095, within the
// limit of 4096.
bool travels(std::string_view argument) {
    if (argument.empty() || argument.size() > InstanceMessage::maximumLength - 16) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : argument)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

std::optional<std::string> InstanceMessage::encoded() const {
    if (kind == Kind::continueActivity)
        return argument.empty() ? std::optional(std::string(continueActivityLine) + "\n") : std::nullopt;
    if (!travels(argument)) return std::nullopt;
    const auto word = kind == Kind::openURL    ? openURLWord
                      : kind == Kind::shortcut ? shortcutWord
                                               : searchResultWord;
    return std::string(word) + argument + "\n";
}

// Strips one newline at most; a second one fails the control character check. "shortcut abc\n"
// gives the kind shortcut with the argument "abc".
std::optional<InstanceMessage> InstanceMessage::decode(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line == continueActivityLine) return InstanceMessage{Kind::continueActivity, {}};
    for (auto [word, kind] : {std::pair{openURLWord, Kind::openURL}, std::pair{shortcutWord, Kind::shortcut},
                              std::pair{searchResultWord, Kind::searchResult}}) {
        if (!line.starts_with(word)) continue;
        std::string_view argument = line.substr(word.size());
        if (!travels(argument)) return std::nullopt;
        return InstanceMessage{kind, std::string(argument)};
    }
    return std::nullopt;
}
