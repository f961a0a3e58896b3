/*
 * Old settings, bookmarks and tape entries are planted in the defaults under their former keys, a
 * migration is run, and the record store and the current keys are compared with what should have
 * come across. Entries that can be read become records, unreadable ones move to a backup key, and
 * the old key is then removed; a value whose whole form is wrong stays where it was. The fixture
 * puts fresh settings, a database in a temporary home and a virtual clock under each migration
 * test. The last tests run the migration twice, since a repeated or interrupted run must not add
 * records again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/LegacyMigration.hpp"
#include "app/shell/LegacyRecordReader.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using foundation::PropertyDictionary;
using foundation::PropertyList;
using foundation::PropertyValue;

PropertyValue strings(std::vector<std::string> s) {
    return PropertyValue(s);
}

// An old bookmark is a bare list of texts whose meaning lies in the position: title, input
// currency, output currency, amount, rounding flag, day. The defaults give a readable entry; a
// test spoils one argument to make it unreadable.
PropertyValue oldBookmark(std::string amount = "12.5", std::string day = "03 Feb 2019",
                          std::string title = "Lunch") {
    return strings({title, "USD", "EUR", amount, "TRUE", day});
}

// The rate is an integer on purpose, next to an input value that is a double, so both number forms
// have to be accepted. There is no rounding entry, which reads as false.
PropertyDictionary tapeEntry(std::string uuid) {
    return PropertyDictionary{{"uuid", uuid},
                              {"title", "Taxi"},
                              {"inputCurrency", "GBP"},
                              {"outputCurrency", "JPY"},
                              {"inputValue", 20.0},
                              {"conversionRate", std::int64_t{190}},
                              {"created_date", foundation::Date::fromUnix(1549152000)},
                              {"created_device", "Pixel"}};
}

// Members are destroyed in reverse order, so the override of the shared settings goes first, then
// the store and the settings, and the temporary home they were made in goes last.
class LegacyMigrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings = UserDefaultsManager::makeFresh();
        // Code that asks for the shared settings gets this test's own object for as long as the
        // override lives.
        shared = std::make_unique<foundation::Shared<UserDefaultsManager>::Override>(settings);
        auto opened = QuondelDBManager::open(home.path() / "store.sqlite");
        ASSERT_TRUE(opened);
        store = opened.value();
    }
    foundation::Defaults& group() { return settings->appGroupDefaults(); }
    foundation::Defaults& standard() { return settings->standardDefaults(); }
    // Each call builds a new migration object, so a second run can know of the first only through
    // the store and the defaults.
    LegacyMigration migration() { return LegacyMigration(*settings, *store); }

    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::shared_ptr<UserDefaultsManager> settings;
    std::shared_ptr<QuondelDBManager> store;
    std::unique_ptr<foundation::Shared<UserDefaultsManager>::Override> shared;
};

// Numbers take an optional minus, digits and a single point. A comma, a space or an exponent gives
// no value, so "12,5" is never taken for 12 or 125.
TEST(LegacyRecordReaderTest, ReadsNumbersAndDaysStrictly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } numbers[] = {{"12.5", 12.5}, {"-3", -3.0}, {"0.25", 0.25}, {"12,5", {}}, {" 12.5", {}},
                   {"1,000", {}},  {"1e3", {}},  {"", {}},       {"abc", {}},  {"12.5.1", {}}};
    for (const auto& c : numbers)
        EXPECT_EQ(LegacyRecordReader::decimal(c.text), c.value) << c.text;

    // The day is read as midnight GMT: 1549152000 is exactly 17930 days of 86400 seconds. A day
    // that does not exist, such as 31 February, is refused and not carried over into March.
    EXPECT_EQ(LegacyRecordReader::day("03 Feb 2019"), foundation::Date::fromUnix(1549152000));
    for (const char* bad : {"2019-02-03", "3 February 2019x", "31 Feb 2019", "03 Feb 2019 ", ""})
        EXPECT_FALSE(LegacyRecordReader::day(bad)) << bad;
}

// One of the four entries is readable. The others fail on the amount, on the day and on the number
// of fields.
TEST_F(LegacyMigrationTest, OldBookmarksBecomeRecordsAndUnreadableOnesAreKept) {
    group().set(PropertyValue(PropertyList{oldBookmark(), oldBookmark("12,5"),
                                           oldBookmark("12.5", "2019-02-03"), strings({"short"})}),
                "Bookmark");
    migration().migrateLegacyData();

    const auto items = store->fetchAllItems();
    ASSERT_EQ(items.size(), 1u);
    const auto& item = items[0];
    EXPECT_EQ(item.title, "Lunch");
    EXPECT_EQ(item.inputCurrency, "USD");
    EXPECT_EQ(item.outputCurrency, "EUR");
    EXPECT_EQ(item.inputValue, 12.5);
    EXPECT_TRUE(item.currencyRounding);
    // The old list has no place for a rate, so the record carries -1 in its stead.
    EXPECT_EQ(item.conversionRate, -1);
    EXPECT_EQ(item.created_date, foundation::Date::fromUnix(1549152000)); // midnight GMT
    // This can be compared exactly because the clock is virtual and does not move between the
    // migration and the check.
    EXPECT_EQ(item.modified_date, foundation::Date::now());
    EXPECT_EQ(item.created_device, "");
    // The old form has no identifier either, so one is made: 32 hexadecimal digits and 4 hyphens
    // give 36 characters.
    EXPECT_EQ(item.uuid.size(), 36u);
    EXPECT_FALSE(group().isPresent("Bookmark"));
    // The unreadable entries are kept word for word and in their old order, so no bookmark is lost
    // when the old key goes.
    EXPECT_EQ(group().arrayForKey(LegacyMigration::bookmarkBackupKey),
              (PropertyList{oldBookmark("12,5"), oldBookmark("12.5", "2019-02-03"), strings({"short"})}));
}

TEST_F(LegacyMigrationTest, KeysOfAnotherFormStayAndChangeNothing) {
    // The outer value is a list but its element is a text, not a list. That differs from a list
    // with too few fields, which is backed up while the key is removed; here the key itself stays.
    group().set(PropertyValue(PropertyList{PropertyValue("not a list")}), "Bookmark");
    group().setString("YES", "ThemeShade");
    // Mode 0 is set because an accepted "ThemeShade" would give mode 1, so a wrong reading of
    // "YES" would show.
    settings->setThemeModeSelected(0);
    migration().migrateLegacyData();
    EXPECT_TRUE(group().isPresent("Bookmark"));
    EXPECT_TRUE(group().isPresent("ThemeShade"));
    EXPECT_EQ(settings->themeModeSelected(), 0);
    EXPECT_TRUE(store->fetchAllItems().empty());
}

TEST_F(LegacyMigrationTest, OldSettingsMapToTheCurrentOnes) {
    group().setStringArray({"EUR", "GBP"}, "FavCurrencyArray");
    // The two currency codes end up in different places: the base currency in the standard
    // defaults, the other one in the group's.
    group().setString("CHF", "baseCurrencyCode");
    group().setInteger(978, "convertCurrencyCode"); // a number reads as its decimal text
    group().setStringArray({"1", "2", "3"}, "DenominationArray");
    group().setInteger(1, "switchInputRow"); // a Bool stored as a number
    // "fiveMinutes" is mapped to the fifteen minute setting, so the old name is translated and not
    // copied.
    group().setString("fiveMinutes", "UpdateFrequency");
    group().setBool(true, "ThemeShade");
    // One old flag is written to both the group and the standard defaults, and both are checked
    // below.
    group().setBool(true, "SettingsAutoShade");
    group().setString("flatRedColor", "Theme");
    // This current key differs from the old "DenominationArray" only in its first letter. It
    // already holds a value, so the old {"1", "2", "3"} is dropped and {"5", "10"} stays.
    group().setStringArray({"5", "10"}, "denominationArray");
    migration().migrateLegacyData();

    EXPECT_EQ(group().stringArrayForKey("favouriteCurrencies"), (std::vector<std::string>{"EUR", "GBP"}));
    EXPECT_EQ(standard().stringForKey("inputCurrencyCode"), "CHF");
    EXPECT_EQ(group().stringForKey("outputCurrencyCode"), "978");
    EXPECT_EQ(group().stringArrayForKey("denominationArray"), (std::vector<std::string>{"5", "10"}));
    EXPECT_TRUE(settings->isInputAtBottom());
    EXPECT_EQ(group().stringForKey("updateFrequencySelected"), rawValue(UpdateFrequency::fifteenMinutes));
    EXPECT_EQ(settings->themeModeSelected(), 1);
    EXPECT_TRUE(group().boolForKey("followSystemDarkModeEnabled"));
    EXPECT_TRUE(standard().boolForKey("followSystemDarkModeEnabled"));
    EXPECT_EQ(settings->themeColorSelected(), ThemeManager::presetColors()[3]);
    for (const char* key :
         {"FavCurrencyArray", "baseCurrencyCode", "convertCurrencyCode", "DenominationArray",
          "switchInputRow", "UpdateFrequency", "ThemeShade", "SettingsAutoShade", "Theme"})
        EXPECT_FALSE(group().isPresent(key)) << key;
}

TEST_F(LegacyMigrationTest, UnknownNamesAreRemovedWithoutEffect) {
    // An empty list is still a valid value: with no current list in the way it is carried over as
    // an empty one.
    group().setStringArray({}, "DenominationArray");
    group().setString("twoHour", "UpdateFrequency");
    group().setString("flatBlueColor", "Theme");
    // The colour is noted before the run, so the check below holds whatever the default colour is.
    const auto colour = settings->themeColorSelected();
    migration().migrateLegacyData();
    EXPECT_EQ(group().stringArrayForKey("denominationArray"), std::vector<std::string>{});
    EXPECT_FALSE(group().isPresent("updateFrequencySelected"));
    EXPECT_EQ(settings->themeColorSelected(), colour);
    EXPECT_FALSE(group().isPresent("UpdateFrequency"));
    EXPECT_FALSE(group().isPresent("Theme"));
}

// Uuid "A" is already stored, "B" comes twice, "C" lacks its device, "D" has a text for a date and
// "E" is sound. "E" stands after the repeated "B", so its arrival shows that a duplicate does not
// end the loop.
TEST_F(LegacyMigrationTest, TapeItemsKeepTheirUuidAndDuplicatesDoNotStopTheLoop) {
    auto noDevice = tapeEntry("C");
    noDevice.erase("created_device");
    auto textDate = tapeEntry("D");
    textDate["created_date"] = "03 Feb 2019";
    auto existing = tapeEntry("A");
    existing["title"] = "stored before";
    ASSERT_TRUE(store->addNewItems({*LegacyRecordReader::tapeItem(existing, foundation::Date::now())}));

    standard().set(
        PropertyValue(PropertyDictionary{{"2019", PropertyList{tapeEntry("A"), tapeEntry("B"), noDevice}},
                                         {"2020", PropertyList{textDate, tapeEntry("B"), tapeEntry("E")}}}),
        "tapeItem");
    migration().migrateLegacyTapeItems();

    std::vector<std::string> uuids;
    for (const auto& item : store->fetchAllItems())
        uuids.push_back(item.uuid);
    EXPECT_EQ(uuids, (std::vector<std::string>{"A", "B", "E"}));
    // The record stored earlier wins: the old entry with the same uuid does not overwrite its
    // title.
    EXPECT_EQ(store->fetchItems({"A"})[0].title, "stored before");
    const auto b = store->fetchItems({"B"})[0];
    EXPECT_EQ(b.inputValue, 20.0);
    EXPECT_EQ(b.conversionRate, 190.0);
    EXPECT_EQ(b.created_device, "Pixel");
    EXPECT_FALSE(b.currencyRounding);
    EXPECT_FALSE(standard().isPresent("tapeItem"));
    // Only unreadable entries are backed up. The repeated "A" and "B" are left out, since the
    // store already holds records with their uuids.
    EXPECT_EQ(standard().arrayForKey(LegacyMigration::tapeItemBackupKey), (PropertyList{noDevice, textDate}));
}

TEST_F(LegacyMigrationTest, ASecondRunDoesNothing) {
    group().set(PropertyValue(PropertyList{oldBookmark()}), "Bookmark");
    group().setString("Manually", "UpdateFrequency");
    standard().set(PropertyValue(PropertyDictionary{{"x", PropertyList{tapeEntry("T")}}}), "tapeItem");
    migration().migrateLegacyData();
    migration().migrateLegacyTapeItems();
    const auto before = store->fetchAllItems();
    const auto settingsBefore = standard().dictionaryRepresentation();
    // The clock moves on so that a record written again with the current time would differ from
    // the one noted before.
    time.advance(60);
    migration().migrateLegacyData();
    migration().migrateLegacyTapeItems();
    EXPECT_EQ(store->fetchAllItems(), before);
    EXPECT_EQ(standard().dictionaryRepresentation(), settingsBefore);
}

TEST_F(LegacyMigrationTest, ARunCutOffBeforeTheKeysWereRemovedRepeatsWithoutDuplicates) {
    // Three of these bookmarks are readable and two of them are equal; with the one tape entry
    // that makes four records, and "bad" goes to the backup.
    const PropertyValue bookmarks(PropertyList{oldBookmark(), oldBookmark(),
                                               oldBookmark("1", "01 Jan 2001", "Bus"), oldBookmark("bad")});
    const PropertyValue tape(PropertyDictionary{{"x", PropertyList{tapeEntry("T")}}});
    group().set(bookmarks, "Bookmark");
    standard().set(tape, "tapeItem");
    migration().migrateLegacyData();
    migration().migrateLegacyTapeItems();
    ASSERT_EQ(store->fetchAllItems().size(), 4u); // two equal old bookmarks stay two records

    // The records committed but the process stopped before the old keys went.
    group().set(bookmarks, "Bookmark");
    standard().set(tape, "tapeItem");
    // The repeat runs at a later time, so recognising records that are already there must not
    // depend on the time of the run.
    time.advance(5);
    migration().migrateLegacyData();
    migration().migrateLegacyTapeItems();
    EXPECT_EQ(store->fetchAllItems().size(), 4u);
    // The unreadable bookmark was met in both runs but stands in the backup once.
    EXPECT_EQ(group().arrayForKey(LegacyMigration::bookmarkBackupKey)->size(), 1u);
    EXPECT_FALSE(group().isPresent("Bookmark"));
    EXPECT_FALSE(standard().isPresent("tapeItem"));
}

} // namespace
