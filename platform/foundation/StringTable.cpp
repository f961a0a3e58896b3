/*
 * Answers keys from texts set by hand first, then from tables read from the bundles' files on the
 * first search that needs them. The tables lie in one list sorted by language preference, so the
 * first hit is the best one and carries its language along for the plural rules. One mutex guards
 * the texts, the bundles, the tables and the record of missing keys. Adding a bundle or clearing
 * only drops the loaded tables, and the next search reads them again.
 */
#include "platform/foundation/StringTable.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include "platform/foundation/StringFormat.hpp"

namespace foundation {
namespace {

// Reads a quoted string at `pos` (on its opening quote) and moves past its closing quote.
std::optional<std::string> readQuoted(std::string_view line, std::size_t& pos) {
    // On failure pos stays wherever reading stopped, so callers must check the result before they
    // rely on it.
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) return std::nullopt;
        switch (line[pos]) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            // pos is on the "u" here, so the last of the four digits is at pos + 4 and must still
            // lie inside the line.
            if (pos + 4 >= line.size()) return std::nullopt;
            unsigned code = 0;
            for (int i = 1; i <= 4; ++i) {
                char h = line[pos + static_cast<std::size_t>(i)];
                unsigned digit = h >= '0' && h <= '9'   ? static_cast<unsigned>(h - '0')
                                 : h >= 'a' && h <= 'f' ? static_cast<unsigned>(h - 'a' + 10)
                                 : h >= 'A' && h <= 'F' ? static_cast<unsigned>(h - 'A' + 10)
                                                        : 16u;
                if (digit == 16) return std::nullopt;
                code = code * 16 + digit;
            }
            icu::UnicodeString(static_cast<UChar32>(code)).toUTF8String(out);
            // Leaves pos on the last digit; the loop's own step moves past it.
            pos += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void skipSpaces(std::string_view line, std::size_t& pos) {
    // Taking "\r" as a space lets files with CRLF line ends parse, since lines are split at "\n"
    // alone.
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r'))
        ++pos;
}

// "de_CH.UTF-8@euro" -> "de_CH"; "C" and "POSIX" -> "".
std::string languageOf(std::string_view value) {
    std::string language(value.substr(0, value.find_first_of(".@")));
    if (language == "C" || language == "POSIX") return {};
    return language;
}

std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Formats an ICU plural pattern over `count`; none when the text is no such pattern.
std::optional<std::string> formatPlural(const std::string& pattern, const std::string& language,
                                        long long count) {
    // A text without a brace holds no plural argument; answering none sends TPlural on to the
    // plain "%@" substitution.
    if (pattern.find('{') == std::string::npos) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icu::MessageFormat format(icu::UnicodeString::fromUTF8(pattern), icu::Locale(language.c_str()), status);
    if (U_FAILURE(status)) return std::nullopt;
    // Names and values are matched by index, and the pattern refers to the number by the name
    // "count".
    icu::UnicodeString names[] = {"count"};
    icu::Formattable values[] = {icu::Formattable(static_cast<int64_t>(count))};
    icu::UnicodeString result;
    format.format(names, values, 1, result, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    result.toUTF8String(out);
    return out;
}

} // namespace

// A bad line is reported with its number, counted from 1, and skipped, so one mistake does not
// cost the other entries of the file.
StringTable::Parsed StringTable::parse(std::string_view content) {
    Parsed parsed;
    std::size_t start = 0;
    // For "a\nb" (size 3) start goes 0, 2, 4 and the loop ends; content that ends in a newline
    // gives one more, empty line, which is skipped like any blank one.
    for (int number = 1; start <= content.size(); ++number) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        std::size_t pos = 0;
        skipSpaces(line, pos);
        if (pos == line.size() || line.substr(pos).starts_with("//")) continue;
        auto fail = [&](const char* what) { parsed.errors.push_back(std::to_string(number) + ": " + what); };
        auto key = readQuoted(line, pos);
        skipSpaces(line, pos);
        if (!key || pos >= line.size() || line[pos] != '=') {
            fail("not a line \"key\" = \"text\";");
            continue;
        }
        ++pos;
        skipSpaces(line, pos);
        auto text = readQuoted(line, pos);
        skipSpaces(line, pos);
        if (!text || pos >= line.size() || line[pos] != ';') {
            fail("not a line \"key\" = \"text\";");
            continue;
        }
        ++pos;
        skipSpaces(line, pos);
        if (pos != line.size() && !line.substr(pos).starts_with("//")) {
            fail("text after the entry's ';'");
            continue;
        }
        // emplace does not overwrite: of two entries with the same key the first stays and the
        // second is only reported.
        if (!parsed.texts.emplace(std::move(*key), std::move(*text)).second) fail("the key is there twice");
    }
    return parsed;
}

std::filesystem::path StringTable::tableFile(const std::filesystem::path& bundle, std::string_view language) {
    return bundle / (std::string(language) + ".strings");
}

// The caller must hold mutex_, as this fills tables_ and loaded_.
void StringTable::loadLocked() const {
    if (loaded_) return;
    // Set even if no file turns up, so absent tables are not looked for again at every lookup.
    loaded_ = true;
    std::vector<Bundle> bundles = bundles_;
    // Added last, so that a program's own text wins over the shared one in the same language.
    if (auto shared = Bundle::resourceBundle(sharedBundleName)) bundles.push_back(*shared);
    // Language is the outer loop: with "de" before "en", a German shared text is found before an
    // English one from the program's own bundle.
    for (const auto& language : preferredLanguages()) {
        for (const auto& bundle : bundles) {
            std::ifstream in(tableFile(bundle.bundlePath(), language), std::ios::binary);
            if (!in) continue;
            std::stringstream content;
            content << in.rdbuf();
            // Only the entries are kept here; the lines parse() rejected are dropped without a
            // report.
            tables_.push_back({language, parse(content.str()).texts});
        }
    }
}

std::optional<StringTable::Found> StringTable::find(std::string_view key) const {
    std::lock_guard guard(mutex_);
    // Looked at before loading, so a set text needs no files. It counts as written in the
    // development language, whose plural rules then apply to it.
    if (auto it = overrides_.find(key); it != overrides_.end())
        return Found{it->second, std::string(developmentLanguage)};
    loadLocked();
    for (const auto& table : tables_)
        if (auto it = table.texts.find(key); it != table.texts.end())
            return Found{it->second, table.language};
    // emplace succeeds only for a key not yet recorded, which limits the message below to one a
    // key until clear().
    if (!key.empty() && missing_.emplace(key).second) {
#ifndef NDEBUG
        // The length is passed along because a string_view need not end in a zero byte.
        std::fprintf(stderr, "string table: no text for \"%.*s\"\n", static_cast<int>(key.size()),
                     key.data());
#endif
    }
    return std::nullopt;
}

std::string StringTable::lookup(std::string_view key) const {
    if (auto found = find(key)) return std::move(found->text);
    return std::string(key);
}

void StringTable::set(std::string key, std::string text) {
    std::lock_guard guard(mutex_);
    overrides_[std::move(key)] = std::move(text);
}

void StringTable::addBundle(const Bundle& bundle) {
    std::lock_guard guard(mutex_);
    bundles_.push_back(bundle);
    loaded_ = false;
    tables_.clear();
}

void StringTable::clear() {
    std::lock_guard guard(mutex_);
    overrides_.clear();
    bundles_.clear();
    loaded_ = false;
    tables_.clear();
    missing_.clear();
}

std::set<std::string> StringTable::missingKeys() const {
    std::lock_guard guard(mutex_);
    return {missing_.begin(), missing_.end()};
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    // Adds a language and then its part before "_", each only if it is not in the list yet, so the
    // earliest mention sets the rank.
    auto add = [&](const std::string& language) {
        if (language.empty()) return;
        for (const auto& candidate : {language, language.substr(0, language.find('_'))})
            if (std::find(languages.begin(), languages.end(), candidate) == languages.end())
                languages.push_back(candidate);
    };
    std::string list = envValue("LANGUAGE");
    // LANGUAGE is a list split at ":": "de_CH:fr" gives de_CH, de, fr. Empty parts add nothing.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        add(languageOf(std::string_view(list).substr(start, end - start)));
        start = end + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = envValue(name);
        // An empty variable counts as unset, but one set to "C" still ends the search, although it
        // adds no language.
        if (value.empty()) continue;
        add(languageOf(value));
        break; // the first one set is the locale of messages
    }
    add(std::string(StringTable::developmentLanguage));
    return languages;
}

std::string T(std::string_view key) {
    return StringTable::shared().lookup(key);
}

std::string TPlural(std::string_view key, long long count) {
    // Uses find() rather than lookup() because the plural rules need the language of the text
    // found, which may be a fallback and not the user's first choice.
    auto found = StringTable::shared().find(key);
    // The key itself serves as the format, so an untranslated "%@ files" with 3 still reads "3
    // files".
    if (!found) return formatString(key, {std::to_string(count)});
    if (auto text = formatPlural(found->text, found->language, count)) return *text;
    return formatString(found->text, {std::to_string(count)});
}

} // namespace foundation
