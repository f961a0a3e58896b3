/*
 * Turns record names into file names and back. On the way back, classify takes the leading run of
 * name characters as the record name and judges what follows it: nothing means the record's own
 * file, a conflict marker means a copy, and the rest hold no record.
 */
#include "platform/cloud/SyncFolderName.hpp"

#include <algorithm>
#include <cctype>

namespace cloud {

namespace {

// The cast is needed because std::isalnum is undefined for negative values other than EOF, which a
// signed char can hold.
bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool mentionsConflict(std::string_view text) {
    constexpr std::string_view word = "conflict";
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != text.end();
}

} // namespace

bool SyncFolderName::isValid(std::string_view name) {
    return !name.empty() && name.size() <= 200 && std::all_of(name.begin(), name.end(), isNameCharacter);
}

std::string SyncFolderName::fileName(std::string_view recordName) {
    return std::string(recordName) + std::string(extension);
}

std::optional<SyncFolderName> SyncFolderName::classify(std::string_view fileName) {
    if (fileName.size() <= extension.size() || !fileName.ends_with(extension)) return std::nullopt;
    const std::string_view stem = fileName.substr(0, fileName.size() - extension.size());
    // The first character outside the name alphabet ends the name: "ab.sync-conflict-1.json" gives
    // "ab" and leaves ".sync-conflict-1" to be judged, while "~ab.json" gives an empty name, which
    // isValid refuses.
    const auto end = std::find_if_not(stem.begin(), stem.end(), isNameCharacter);
    const std::string_view name = stem.substr(0, static_cast<std::size_t>(end - stem.begin()));
    if (!isValid(name)) return std::nullopt;
    if (name.size() == stem.size()) return SyncFolderName{std::string(name), false};
    // Whatever follows the name must say it is a conflict copy ('.' or ' ' then the tool's words).
    const std::string_view rest = stem.substr(name.size());
    if ((rest.front() != '.' && rest.front() != ' ') || !mentionsConflict(rest)) return std::nullopt;
    return SyncFolderName{std::string(name), true};
}

} // namespace cloud
