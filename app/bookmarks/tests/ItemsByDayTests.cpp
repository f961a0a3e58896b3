#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "app/bookmarks/BookmarkDayFormatter.hpp"
#include "platform/foundation/Shared.hpp"
#include "support/BookmarkStoreTest.hpp"

using foundation::Date;

namespace {

// The device's zone is Berlin while alive.
struct BerlinDevice {
    foundation::Shared<BookmarkDayFormatter>::Override formatter{
        std::make_shared<BookmarkDayFormatter>("Europe/Berlin")};
};

} // namespace

using ItemsByDayTest = BookmarkStoreTest;

TEST(BookmarkDayFormatter, KeysTellDayAndOffsetInTheDevicesZone) {
    const BookmarkDayFormatter berlin("Europe/Berlin");
    struct Case {
        Date date;
        const char* key;
    } cases[] = {
        {BookmarkStoreTest::utc(2026, 3, 5, 22, 59), "05 Mar 2026 +0100"},  // 23:59 in Berlin
        {BookmarkStoreTest::utc(2026, 3, 5, 23, 1), "06 Mar 2026 +0100"},   // 00:01 the next day
        {BookmarkStoreTest::utc(2026, 3, 29, 0, 30), "29 Mar 2026 +0100"},  // before the clocks go forward
        {BookmarkStoreTest::utc(2026, 3, 29, 10, 0), "29 Mar 2026 +0200"},  // after: same day, another key
        {BookmarkStoreTest::utc(2026, 10, 25, 0, 30), "25 Oct 2026 +0200"}, // and back
        {BookmarkStoreTest::utc(2026, 10, 25, 1, 30), "25 Oct 2026 +0100"},
        {BookmarkStoreTest::utc(2025, 9, 1, 12, 0), "01 Sep 2025 +0200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(berlin.string(c.date), c.key);
        EXPECT_EQ(berlin.string(c.date), c.key); // again, from the kept keys
        // Read back, a key is the start of its day.
        auto start = berlin.date(c.key);
        ASSERT_TRUE(start);
        EXPECT_LE(*start, c.date);
        EXPECT_GT(start->addingTimeInterval(86400), c.date);
    }
    EXPECT_EQ(BookmarkDayFormatter("America/New_York").string(BookmarkStoreTest::utc(2026, 1, 1, 3, 0)),
              "31 Dec 2025 -0500");
    EXPECT_EQ(BookmarkDayFormatter().timeZoneIdentifier(), "UTC"); // the test programs' TZ
    EXPECT_FALSE(berlin.date("yesterday"));
}

TEST_F(ItemsByDayTest, GroupsAroundMidnightAndDaylightSavingInTheDevicesZone) {
    BerlinDevice device;
    ASSERT_TRUE(store->add(record("late", utc(2026, 3, 5, 22, 59))));
    ASSERT_TRUE(store->add(record("early", utc(2026, 3, 5, 23, 1))));
    ASSERT_TRUE(store->add(record("winter", utc(2026, 3, 29, 0, 30))));
    ASSERT_TRUE(store->add(record("summer", utc(2026, 3, 29, 10, 0))));
    ASSERT_TRUE(store->add(record("later that night", utc(2026, 3, 5, 23, 30))));
    ASSERT_TRUE(store->add(record("same time", utc(2026, 3, 5, 23, 1))));
    const auto removed = record("removed", utc(2026, 3, 5, 23, 45));
    ASSERT_TRUE(store->add(removed));
    ASSERT_TRUE(store->softDeleteItems({removed.uuid}));

    std::map<std::string, std::vector<std::string>> days;
    for (const auto& [key, items] : store->itemsByDay())
        days[key] = titles(items);
    const std::map<std::string, std::vector<std::string>> expected{
        {"05 Mar 2026 +0100", {"late"}},
        {"06 Mar 2026 +0100", {"later that night", "early", "same time"}},
        {"29 Mar 2026 +0100", {"winter"}},
        {"29 Mar 2026 +0200", {"summer"}},
    };
    EXPECT_EQ(days, expected);
}

// Keys are kept for spans of instants that share a local day and offset; whatever the order of
// the look-ups, each must be the key the zone's calendar gives that instant. The windows hold
// transitions at 02:00 and 03:00 (Berlin), at midnight (Beirut, Santiago), of half an hour
// (Lord Howe) and a skipped day (Apia, December 2011).
TEST(BookmarkDayFormatter, KeysMatchTheZonesCalendarInAnyLookUpOrder) {
    struct Window {
        const char* zone;
        Date start;
    } windows[] = {
        {"Europe/Berlin", BookmarkStoreTest::utc(2026, 3, 28, 0, 0)},
        {"Europe/Berlin", BookmarkStoreTest::utc(2026, 10, 24, 0, 0)},
        {"Asia/Beirut", BookmarkStoreTest::utc(2026, 3, 27, 0, 0)},
        {"Asia/Beirut", BookmarkStoreTest::utc(2026, 10, 23, 0, 0)},
        {"America/Santiago", BookmarkStoreTest::utc(2026, 4, 4, 0, 0)},
        {"America/Santiago", BookmarkStoreTest::utc(2026, 9, 5, 0, 0)},
        {"Australia/Lord_Howe", BookmarkStoreTest::utc(2026, 4, 4, 0, 0)},
        {"Pacific/Apia", BookmarkStoreTest::utc(2011, 12, 28, 0, 0)},
        {"Asia/Kathmandu", BookmarkStoreTest::utc(2026, 6, 1, 0, 0)},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.zone);
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat oracle(icu::UnicodeString("dd MMM yyyy Z"), icu::Locale("en_US"), status);
        ASSERT_TRUE(U_SUCCESS(status));
        oracle.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(w.zone)));
        std::vector<Date> instants;
        for (int minutes = 0; minutes < 3 * 24 * 60; minutes += 17)
            instants.push_back(w.start.addingTimeInterval(minutes * 60.0 + 0.5));
        std::vector<std::vector<Date>> orders{instants, {instants.rbegin(), instants.rend()}, instants};
        std::shuffle(orders[2].begin(), orders[2].end(), std::mt19937(7));
        for (const auto& order : orders) {
            const BookmarkDayFormatter formatter(w.zone);
            for (Date d : order) {
                icu::UnicodeString text;
                oracle.format(d.timeIntervalSince1970() * 1000.0, text);
                std::string expected;
                text.toUTF8String(expected);
                ASSERT_EQ(formatter.string(d), expected) << d.timeIntervalSince1970();
                // The span told with a key holds the instant, and its first and last
                // millisecond have that key too.
                const auto day = formatter.day(d);
                const double millis = d.timeIntervalSince1970() * 1000.0;
                ASSERT_EQ(*day.key, expected);
                ASSERT_TRUE(day.holds(millis));
                for (double edge : {day.start, day.end - 1}) {
                    icu::UnicodeString edgeText;
                    oracle.format(edge, edgeText);
                    std::string edgeKey;
                    edgeText.toUTF8String(edgeKey);
                    ASSERT_EQ(edgeKey, expected) << edge;
                }
            }
        }
    }
}

TEST_F(ItemsByDayTest, AnHourRepeatedAtMidnightIsADayOfItsOwnOffset) {
    // Beirut turns its clocks back from 00:00 to 23:00 on 25 October 2026.
    foundation::Shared<BookmarkDayFormatter>::Override beirut{
        std::make_shared<BookmarkDayFormatter>("Asia/Beirut")};
    ASSERT_TRUE(store->add(record("23:30 summer time", utc(2026, 10, 24, 20, 30))));
    ASSERT_TRUE(store->add(record("23:30 again", utc(2026, 10, 24, 21, 30))));
    ASSERT_TRUE(store->add(record("00:30", utc(2026, 10, 24, 22, 30))));
    ASSERT_TRUE(store->add(record("23:59 summer time", utc(2026, 10, 24, 20, 59))));

    std::map<std::string, std::vector<std::string>> days;
    for (const auto& [key, items] : store->itemsByDay())
        days[key] = titles(items);
    const std::map<std::string, std::vector<std::string>> expected{
        {"24 Oct 2026 +0300", {"23:59 summer time", "23:30 summer time"}},
        {"24 Oct 2026 +0200", {"23:30 again"}},
        {"25 Oct 2026 +0200", {"00:30"}},
    };
    EXPECT_EQ(days, expected);
}

// Across days and a change of offset, the day map groups exactly as the key of each record says,
// whatever the order the records were saved in.
TEST_F(ItemsByDayTest, EveryRecordJoinsTheDayOfItsOwnKey) {
    BerlinDevice device;
    std::vector<QuondelTapeItem> saved;
    for (int minutes = 0; minutes < 4 * 24 * 60; minutes += 41)
        saved.push_back(
            record("r" + std::to_string(minutes), utc(2026, 3, 27, 0, 0).addingTimeInterval(minutes * 60.0)));
    std::shuffle(saved.begin(), saved.end(), std::mt19937(11));
    // Two at one instant keep the order they were saved in.
    saved.push_back(record("same A", utc(2026, 3, 29, 12, 0)));
    saved.push_back(record("same B", utc(2026, 3, 29, 12, 0)));
    ASSERT_TRUE(store->addNewItems(saved));

    const auto& formatter = BookmarkDayFormatter::shared();
    std::map<std::string, std::vector<QuondelTapeItem>> expected;
    for (const auto& item : saved)
        expected[formatter.string(item.created_date)].push_back(item);
    for (auto& [key, items] : expected)
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.created_date > b.created_date; });
    const auto days = store->itemsByDay();
    EXPECT_EQ(days.size(), 6u); // the 27th to the 31st, the 29th under two offsets
    EXPECT_EQ(days, expected);
}
