/*
 * Checks the parser of string table files, the order of languages taken from the environment, and
 * the lookup of texts and plurals through T and TPlural. Most lookups go through one shared table:
 * the fixture writes language files to a temporary folder, empties the shared table and adds that
 * folder as a bundle. A change of LANGUAGE is followed by a fresh load before the next lookup, so
 * the texts match the new language. The last test uses the program's own tables instead of a
 * bundle of its own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/testing/Testing.hpp"

using namespace foundation;
using varnel_testing::ScopedEnv;

namespace {

// A bundle of the test's own, added to the shared table, with the tables given by language.
class StringTableTest : public ::testing::Test {
  protected:
    varnel_testing::TempDir dir;

    void write(const std::string& language, const std::string& content) {
        // ASSERT_TRUE leaves the function with a bare return, so it can be used only where the
        // return type is void.
        ASSERT_TRUE(
            files::writeAtomically(StringTable::tableFile(dir.path(), language), content).isSuccess());
    }
    void useBundle() {
        // Emptied first, so that neither texts from an earlier load nor texts set in code mix with
        // the new ones.
        StringTable::shared().clear();
        StringTable::shared().addBundle(*Bundle::open(dir.path()));
    }
    // The table outlives the test, so the bundle's texts are removed for the tests that follow.
    // This body runs before the member dir is destroyed.
    ~StringTableTest() override { StringTable::shared().clear(); }
};

} // namespace

TEST(StringTableFile, ReadsEntriesEscapesAndCommentsAndNamesTheLinesThatAreNone) {
    const auto parsed = StringTable::parse("// a comment\n"
                                           "\n"
                                           "  \"Copied\" = \"Kopiert\";\n"
                                           "\"Say \\\"hi\\\"\"=\"Line\\none\\tend \\u2019 \\\\\"; // why\n"
                                           "\"No semicolon\" = \"x\"\n"
                                           "Copied = Kopiert;\n"
                                           "\"Copied\" = \"again\";\n"
                                           "\"Bad escape\" = \"\\q\";\n"
                                           "\"Tail\" = \"x\"; more\r\n"
                                           "\"Windows line\" = \"ok\";\r\n");
    // The first text of a repeated key stays, so "Copied" is "Kopiert" and not "again". A line
    // reported as an error adds nothing, even "Tail", whose entry is whole up to its semicolon.
    EXPECT_EQ(parsed.texts, (StringTable::Texts{{"Copied", "Kopiert"},
                                                {"Say \"hi\"", "Line\none\tend \u2019 \\"},
                                                {"Windows line", "ok"}}));
    EXPECT_EQ(parsed.errors, (std::vector<std::string>{
                                 "5: not a line \"key\" = \"text\";", "6: not a line \"key\" = \"text\";",
                                 "7: the key is there twice", "8: not a line \"key\" = \"text\";",
                                 "9: text after the entry's ';'"}));
}

TEST(StringTableLanguages, ComeFromTheLocaleVariablesInGettextOrderAndEndInEnglish) {
    struct Case {
        const char *language, *all, *messages, *lang;
        std::vector<std::string> expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, and just the winner counts. LANGUAGE is
    // different: its list goes in front of the winner, so "de:fr_CA" with it_IT gives de, fr_CA,
    // fr, it_IT, it. A name with a region is followed by its bare language, and English closes the
    // list without being repeated for en_US.
    const std::vector<Case> cases{
        {nullptr, nullptr, nullptr, "en_US.UTF-8", {"en_US", "en"}},
        {nullptr, nullptr, nullptr, "de_CH.UTF-8@euro", {"de_CH", "de", "en"}},
        {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", {"fr_FR", "fr", "en"}},
        {nullptr, "pl_PL", "fr_FR", "de_DE", {"pl_PL", "pl", "en"}},
        {"de:fr_CA", nullptr, nullptr, "it_IT.UTF-8", {"de", "fr_CA", "fr", "it_IT", "it", "en"}},
        {"", nullptr, nullptr, "C.UTF-8", {"en"}},
        {nullptr, nullptr, nullptr, "POSIX", {"en"}},
        {nullptr, nullptr, nullptr, nullptr, {"en"}},
    };
    // Building a std::string from a null pointer is undefined, so null is turned into an empty
    // optional first.
    auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    for (const auto& c : cases) {
        ScopedEnv language("LANGUAGE", value(c.language)), all("LC_ALL", value(c.all)),
            messages("LC_MESSAGES", value(c.messages)), lang("LANG", value(c.lang));
        EXPECT_EQ(preferredLanguages(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(StringTableTest, AnswersThePreferredLanguagesTextThenEnglishThenTheKey) {
    write("en", "\"Copied\" = \"Copied\";\n\"Help Title\" = \"Help\";\n\"Only English\" = \"In English\";\n");
    write("de", "\"Copied\" = \"Kopiert\";\n\"Help Title\" = \"Hilfe\";\n");
    write("de_CH", "\"Help Title\" = \"Hilfe (Schweiz)\";\n");
    {
        // The languages tried are de_AT, then de, then English.
        ScopedEnv language("LANGUAGE", "de_AT");
        useBundle();
        EXPECT_EQ(T("Copied"), "Kopiert");
        EXPECT_EQ(T("Help Title"), "Hilfe") << "de_AT has no table of its own; de has";
        EXPECT_EQ(T("Only English"), "In English") << "falls back to English";
        EXPECT_EQ(T("Nowhere"), "Nowhere") << "no table has it: the key";
        // A text found in English does not count as missing; the key that no table holds does.
        EXPECT_EQ(StringTable::shared().missingKeys(), std::set<std::string>{"Nowhere"});
    }
    {
        ScopedEnv language("LANGUAGE", "de_CH");
        useBundle();
        EXPECT_EQ(T("Help Title"), "Hilfe (Schweiz)");
    }
    // LANGUAGE has its old value again after the block, but the table still holds the Swiss texts
    // until it is loaded anew.
    useBundle();
    EXPECT_EQ(T("Copied"), "Copied") << "LANG en_US: English";
    StringTable::shared().set("Copied", "Set in code");
    EXPECT_EQ(T("Copied"), "Set in code") << "a set text wins";
}

TEST_F(StringTableTest, PluralsFollowTheRulesOfTheTextsLanguage) {
    write("en",
          "\"%@ Items Selected\" = \"{count, plural, one {# Item Selected} other {# Items Selected}}\";\n"
          "\"%@ Files\" = \"%@ Files\";\n");
    write(
        "pl",
        "\"%@ Items Selected\" = \"{count, plural, one {# element} few {# elementy} many {# element\u00f3w} "
        "other {# elementu}}\";\n");
    useBundle();
    EXPECT_EQ(TPlural("%@ Items Selected", 1), "1 Item Selected");
    EXPECT_EQ(TPlural("%@ Items Selected", 2), "2 Items Selected");
    // The # in the pattern writes the count by the rules of the language, here with a comma for
    // the thousands.
    EXPECT_EQ(TPlural("%@ Items Selected", 1200), "1,200 Items Selected");
    EXPECT_EQ(TPlural("%@ Files", 3), "3 Files") << "a plain format takes the count";
    EXPECT_EQ(TPlural("%@ Unknown", 4), "4 Unknown") << "no table: the key as the format";
    ScopedEnv language("LANGUAGE", "pl");
    useBundle();
    // Polish uses "one" for 1, "few" for numbers ending in 2 to 4 except 12 to 14, and "many" for
    // other whole numbers. So 3 and 22 take elementy, while 5 and 25 take the third form.
    const std::vector<std::pair<long long, std::string>> polish{{1, "1 element"},
                                                                {3, "3 elementy"},
                                                                {5, "5 element\u00f3w"},
                                                                {22, "22 elementy"},
                                                                {25, "25 element\u00f3w"}};
    for (const auto& [count, text] : polish)
        EXPECT_EQ(TPlural("%@ Items Selected", count), text);
}

TEST(StringTableShared, EveryProgramReadsTheStagedEnglishTextsAndTheGermanOnesWhenAsked) {
    // No bundle is added after this, so the lookups below have to find the program's own tables by
    // themselves.
    StringTable::shared().clear();
    // The key reads like an identifier; if its words came back, the English table would have no
    // real text for it.
    EXPECT_EQ(T("Theme Desc").find("Theme Desc"), std::string::npos) << T("Theme Desc");
    EXPECT_EQ(T("Cancel"), "Cancel");
    {
        ScopedEnv language("LANGUAGE", "de_DE");
        StringTable::shared().clear();
        EXPECT_EQ(T("Cancel"), "Abbrechen");
        EXPECT_EQ(T("Keypad Title"), "Keypad Layout") << "a text German lacks comes in English";
    }
    StringTable::shared().clear();
    EXPECT_EQ(T("Cancel"), "Cancel");
}
