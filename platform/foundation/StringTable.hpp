#pragma once
// The running program's string table: user-visible texts looked up by key.
//
// Texts live in plain files, one a language a bundle: <bundle>/<language>.strings, one entry a
// line, `"key" = "text";` (escapes \" \\ \n \t \uXXXX; lines starting with // are comments). The
// texts every program shows are in the shared bundle "Strings.bundle"; a program may add a bundle
// of its own, searched first. The languages come from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in
// that order; English is the development language and the last fallback. A key no table holds is
// answered with itself (and reported once on standard error in debug builds).
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Shared.hpp"

namespace foundation {

class StringTable {
  public:
    using Texts = std::map<std::string, std::string, std::less<>>;
    static constexpr std::string_view sharedBundleName = "Strings.bundle";
    static constexpr std::string_view developmentLanguage = "en";

    static StringTable& shared() { return Shared<StringTable>::ref(); }

    // One file's entries, and a line "<line>: <what is wrong>" for each line that is no entry.
    struct Parsed {
        Texts texts;
        std::vector<std::string> errors;
    };
    static Parsed parse(std::string_view content);
    // The table file of `language` in a bundle folder.
    static std::filesystem::path tableFile(const std::filesystem::path& bundle, std::string_view language);

    // The text for key, or the key itself when no table has one.
    std::string lookup(std::string_view key) const;
    // The text for key and the language it is written in, when a table has one.
    struct Found {
        std::string text;
        std::string language;
    };
    std::optional<Found> find(std::string_view key) const;

    // A text that wins over the tables until clear().
    void set(std::string key, std::string text);
    // A program's own bundle, searched before the shared texts (until clear()).
    void addBundle(const Bundle& bundle);
    // Forgets set texts, added bundles and loaded tables: the next lookup loads the shared tables
    // again, for the languages the environment names then.
    void clear();
    // The keys looked up since the last clear() that no table had.
    std::set<std::string> missingKeys() const;

  private:
    struct Table {
        std::string language;
        Texts texts;
    };
    void loadLocked() const;

    mutable std::mutex mutex_;
    Texts overrides_;
    std::vector<Bundle> bundles_;
    mutable bool loaded_ = false;
    mutable std::vector<Table> tables_; // by language preference, then bundle order
    mutable std::set<std::string, std::less<>> missing_;
};

// The languages the user prefers, most preferred first ("de_CH" is followed by "de"), ending with
// the development language. "C" and "POSIX" name no language.
std::vector<std::string> preferredLanguages();

// Shorthand for StringTable::shared().lookup(key).
std::string T(std::string_view key);

// The text of `key` for a count: an ICU plural pattern over the argument `count`
// ("{count, plural, one {# Item Selected} other {# Items Selected}}") is chosen by the plural rules
// of the text's language; any other text gets the count for its "%@".
std::string TPlural(std::string_view key, long long count);

} // namespace foundation
