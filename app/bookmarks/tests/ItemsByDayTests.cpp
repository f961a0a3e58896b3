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
