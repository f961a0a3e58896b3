// Every key the code hands to the string table has an English text, and no English text is a key
// that reads as an identifier. The keys come from the sources: the string literals in the first
// argument of T(...), TPlural(...), declarative Text(...) and the screens' own wrappers around T.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/unistr.h>

#include "platform/foundation/StringTable.hpp"
#include "platform/testing/Testing.hpp"

namespace fs = std::filesystem;
using foundation::StringTable;

namespace {

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The C++ string literal starting at `pos` (its opening quote), decoded; `pos` moves past it.
std::string readLiteral(const std::string& s, std::size_t& pos) {
    std::string out;
    for (++pos; pos < s.size() && s[pos] != '"'; ++pos) {
        if (s[pos] != '\\') {
            out += s[pos];
            continue;
        }
        char c = s[++pos];
        if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'u') {
            icu::UnicodeString(static_cast<UChar32>(std::stoul(s.substr(pos + 1, 4), nullptr, 16)))
                .toUTF8String(out);
            pos += 4;
        } else
            out += c;
    }
    ++pos;
    return out;
}

// The keys among the literals of the first argument of the call whose "(" ends at `pos`:
// "a" : "b" of a condition are two keys, "a" "b" written apart one.
std::vector<std::string> keysOfFirstArgument(const std::string& s, std::size_t pos) {
    std::vector<std::string> keys;
    bool joining = false;
    int depth = 0;
    while (pos < s.size()) {
        char c = s[pos];
        if (c == '"') {
            std::string literal = readLiteral(s, pos);
            if (joining)
                keys.back() += literal;
            else
                keys.push_back(literal);
            joining = true;
            continue;
        }
        if (c == '\'') { // a character literal, which may be a quote
            pos = s.find('\'', pos + (s[pos + 1] == '\\' ? 3 : 2)) + 1;
            joining = false;
            continue;
        }
        if (c != ' ' && c != '\n' && c != '\t') joining = false;
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) break;
        ++pos;
    }
    return keys;
}

// The functions whose first argument is a key of the table.
bool isKeyFunction(std::string_view name) {
    static const std::set<std::string_view> names{"T",
                                                  "TPlural",
                                                  "Text",
                                                  "cap",
                                                  "capitalized",
                                                  "capitalised",
                                                  "capitalisedText",
                                                  "capitalizedText",
                                                  "listText",
                                                  "menuText",
                                                  "titleCapitalised",
                                                  "title",
                                                  "say",
                                                  "showSlideTitle"};
    return names.contains(name);
}

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Wrappers that look up their key and then the phrase their format makes of it: the keypad's
// openHint("Exchange") looks up "Exchange", then "Open Exchange".
const std::map<std::string_view, std::string_view>& composingFunctions() {
    static const std::map<std::string_view, std::string_view> formats{{"openHint", "Open %@"}};
    return formats;
}

// The keys of every call of a key function in `source`: a plain name or one qualified by
// foundation:: or declarative::, not a member or another namespace's function. A composing
// wrapper's phrase is written "<format key>|<argument>" (composedKey reads it).
std::vector<std::string> keysOfCalls(const std::string& source) {
    std::vector<std::string> keys;
    for (std::size_t open = source.find('('); open != std::string::npos; open = source.find('(', open + 1)) {
        std::size_t end = open;
        while (end > 0 && (source[end - 1] == ' ' || source[end - 1] == '\t'))
            --end;
        std::size_t begin = end;
        while (begin > 0 && isWordChar(source[begin - 1]))
            --begin;
        const std::string_view name = std::string_view(source).substr(begin, end - begin);
        const auto composing = composingFunctions().find(name);
        if (begin == end || (!isKeyFunction(name) && composing == composingFunctions().end())) continue;
        const std::string_view before = std::string_view(source).substr(0, begin);
        const bool qualified = before.ends_with("foundation::") || before.ends_with("declarative::");
        if (!qualified && !before.empty() &&
            (before.back() == '.' || before.back() == '>' || before.back() == ':'))
            continue;
        for (auto& key : keysOfFirstArgument(source, open + 1)) {
            if (composing != composingFunctions().end())
                keys.push_back(std::string(composing->second) + "|" + key);
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

// Every key of the sources below `root`, with a place that uses it.
std::map<std::string, std::string> keysInSources(const fs::path& root) {
    std::map<std::string, std::string> keys;
    for (const char* top : {"app", "extensions", "packages", "platform"}) {
        for (auto it = fs::recursive_directory_iterator(root / top); it != fs::recursive_directory_iterator();
             ++it) {
            const auto name = it->path().filename().string();
            if (it->is_directory() && (name == "tests" || name == "fuzz")) {
                it.disable_recursion_pending();
                continue;
            }
            const auto ext = it->path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            for (const auto& key : keysOfCalls(readWhole(it->path())))
                if (!key.empty()) keys.emplace(key, fs::relative(it->path(), root).string());
        }
    }
    return keys;
}

// A key written as an identifier rather than as the English text: capitalised words ending in one
// that names a kind of text ("Theme Desc", "Email Subject"; not "Bookmark with Title").
bool readsAsIdentifier(const std::string& key) {
    static const std::regex identifier(R"(([A-Z][A-Za-z]* )+(Title|Desc|Note|Text|Share|Subject))");
    return std::regex_match(key, identifier);
}

fs::path sourceRoot() {
    return VARNEL_SOURCE_ROOT;
}

fs::path englishTable() {
    return StringTable::tableFile(sourceRoot() / "strings" / StringTable::sharedBundleName, "en");
}

} // namespace

TEST(StringTableKeys, TheSourcesKeysAreFoundInCallsAndConditionsButNotInOtherArguments) {
    const std::string source = R"(
        label->setText(T("Copied"));
        setTitle("Not a key");
        auto a = foundation::T(on ? "Disable" : "Enable");
        menu(menuText("Select Items"), "SelectItemsButton");
        Text("Line one " "and two");
        x = formatString(T("Paste error - %@"), {T(error)});
        y = title("Open %@");
        hint = openHint("Exchange");
        z = item.title("Member") + other::T("Elsewhere") + declarative::Text ("Spaced");)";
    const auto keys = keysOfCalls(source);
    EXPECT_EQ(
        std::set<std::string>(keys.begin(), keys.end()),
        (std::set<std::string>{"Copied", "Disable", "Enable", "Select Items", "Line one and two",
                               "Paste error - %@", "Open %@", "Exchange", "Open %@|Exchange", "Spaced"}));
}

TEST(StringTableKeys, TheEnglishTableHoldsEveryKeyOfTheCodeInRealWords) {
    const auto parsed = StringTable::parse(readWhole(englishTable()));
    ASSERT_FALSE(parsed.texts.empty()) << englishTable();
    EXPECT_TRUE(parsed.errors.empty()) << englishTable() << ", lines that are no entry:\n"
                                       << ::testing::PrintToString(parsed.errors);
    auto keys = keysInSources(sourceRoot());
    EXPECT_GT(keys.size(), 200u) << "the scan finds the code's keys";
    // A composed phrase is the English format filled with the argument's English text.
    for (auto it = keys.begin(); it != keys.end();) {
        const auto bar = it->first.find('|');
        if (bar == std::string::npos || !parsed.texts.contains(it->first.substr(0, bar))) {
            ++it;
            continue;
        }
        std::string phrase = parsed.texts.at(it->first.substr(0, bar));
        const std::string argument = it->first.substr(bar + 1);
        const auto text = parsed.texts.find(argument);
        phrase.replace(phrase.find("%@"), 2, text != parsed.texts.end() ? text->second : argument);
        const std::string where = it->second;
        it = keys.erase(it);
        keys.emplace(phrase, where);
    }
    std::string missing;
    for (const auto& [key, where] : keys)
        if (!parsed.texts.contains(key))
            missing += "\"" + key + "\" = \"<English text>\";   // " + where + "\n";
    EXPECT_TRUE(missing.empty()) << "Add these lines (with their English texts) to " << englishTable()
                                 << ":\n"
                                 << missing;
    std::string keyLike;
    for (const auto& [key, text] : parsed.texts)
        if (text == key && readsAsIdentifier(key)) keyLike += "\"" + key + "\"\n";
    EXPECT_TRUE(keyLike.empty()) << "These keys read as identifiers; give them real texts in "
                                 << englishTable() << ":\n"
                                 << keyLike;
}

TEST(StringTableKeys, EveryOtherTableParsesAndTranslatesOnlyKeysOfTheEnglishOne) {
    const fs::path bundle = sourceRoot() / "strings" / StringTable::sharedBundleName;
    const auto english = StringTable::parse(readWhole(englishTable()));
    int others = 0;
    for (const auto& entry : fs::directory_iterator(bundle)) {
        if (entry.path().extension() != ".strings" || entry.path() == englishTable()) continue;
        ++others;
        SCOPED_TRACE(entry.path().string());
        const auto parsed = StringTable::parse(readWhole(entry.path()));
        EXPECT_TRUE(parsed.errors.empty()) << ::testing::PrintToString(parsed.errors);
        for (const auto& [key, text] : parsed.texts)
            EXPECT_TRUE(english.texts.contains(key)) << "\"" << key << "\" has no English text";
    }
    EXPECT_GE(others, 1) << "a second language proves the choice of language";
}
