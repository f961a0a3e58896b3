/*
 * Checks the seeding of demonstration records from both sides: a throw-away store has its contents
 * replaced by a set that depends on the locale, while the user's store refuses and keeps its
 * bytes. The first test sets the clock to noon, pins each locale in turn and compares the seeded
 * records, sorted newest first, with a table. The second takes the bytes of the user's store,
 * seeds a throw-away one, tries to seed the user's and compares the bytes again.
 */
#include <fstream>
#include <iterator>

#include "app/bookmarks/BookmarkDayFormatter.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "support/BookmarkStoreTest.hpp"

using foundation::Date;

namespace {

// A missing file gives an empty string, so storeBytes() also works when there is no log.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The store's file and its write-ahead log, as bytes.
std::string storeBytes(const std::filesystem::path& file) {
    // In write-ahead mode SQLite puts commits in this log first, so the main file alone could look
    // unchanged after a write.
    return bytesOf(file) + "|" + bytesOf(file.string() + "-wal");
}

struct Expected {
    const char* locale;
    std::vector<std::string> inputs; // newest first
    const char* output;
};

} // namespace

using DemoSeedTest = BookmarkStoreTest;

TEST_F(DemoSeedTest, ThrowAwayStoreGetsTheDemonstrationSetForTheLocalCurrency) {
    const Expected cases[] = {
        {"en_US", {"GBP", "BTC", "AED", "AUD", "AUD", "GBP", "CNY"}, "USD"},
        {"en_GB", {"USD", "BTC", "AED", "AUD", "AUD", "USD", "CNY"}, "GBP"},
        {"zh_CN", {"GBP", "AED", "AUD", "AUD", "GBP", "USD"}, "CNY"},
    };
    time.clock().set(at(12 * 3600)); // noon: the recent records stay on today
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        varnel_testing::PinnedLocale locale(c.locale);
        auto demo = QuondelDBManager::openThrowAway();
        ASSERT_TRUE(demo);
        // at(-5000) is 22:36:40 on 31 December; left in place, this record would lengthen inputs
        // and make dayBefore 4.
        ASSERT_TRUE(demo.value()->add(record("replaced", at(-5000))));
        ASSERT_TRUE(demo.value()->seedDemoItems());

        auto items = demo.value()->fetchAllItems();
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.created_date > b.created_date; });
        std::vector<std::string> inputs;
        int recent = 0, dayBefore = 0;
        for (const auto& item : items) {
            inputs.push_back(item.inputCurrency);
            EXPECT_EQ(item.outputCurrency, c.output);
            EXPECT_EQ(item.created_device, "iphone");
            EXPECT_EQ(item.modified_date, item.created_date);
            const double age = time.clock().now().timeIntervalSince(item.created_date);
            if (age <= 100) ++recent;
            if (BookmarkDayFormatter::shared().string(item.created_date) == "31 Dec 2025 +0000") ++dayBefore;
        }
        EXPECT_EQ(inputs, c.inputs);
        // The comparison counts as 1 for CNY: 4 - 1 = 3 recent records, and with the 3 of the day
        // before 6 in all, against 7 for the other locales.
        EXPECT_EQ(recent, 4 - (std::string(c.output) == "CNY"));
        EXPECT_EQ(dayBefore, 3);
        EXPECT_EQ(items.back().created_date, utc(2025, 12, 31, 12, 0).addingTimeInterval(-100));
        EXPECT_EQ(titles(items).front(), "Hotel Reservation");
        auto subscriptions = std::find_if(items.begin(), items.end(),
                                          [](const auto& item) { return item.title == "All Subscriptions"; });
        ASSERT_NE(subscriptions, items.end());
        EXPECT_TRUE(subscriptions->isPrivate && subscriptions->currencyRounding);
        EXPECT_EQ(subscriptions->inputValue * subscriptions->conversionRate, 180 * 1.186);
    }
}

TEST_F(DemoSeedTest, UsersStoreIsNeverSeededAndStaysByteIdentical) {
    ASSERT_TRUE(store->add(record("mine", at(0))));
    ASSERT_TRUE(store->add(record("also mine", at(1))));
    const std::string before = storeBytes(store->file());

    std::filesystem::path demoFolder;
    {
        auto demo = QuondelDBManager::openThrowAway();
        ASSERT_TRUE(demo);
        // Copied out because the manager is gone when the folder is checked.
        demoFolder = demo.value()->file().parent_path();
        EXPECT_NE(demoFolder, store->file().parent_path());
        ASSERT_TRUE(demo.value()->seedDemoItems());
        EXPECT_EQ(demo.value()->fetchAllItems().size(), 7u);
    }
    EXPECT_FALSE(std::filesystem::exists(demoFolder)); // thrown away with its manager

    // Created after the throw-away store was seeded, so the one line counted comes from the
    // refusal.
    varnel_testing::ConsoleCapture console;
    EXPECT_FALSE(store->seedDemoItems());
    EXPECT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(titles(store->fetchAllItems()), (std::vector<std::string>{"mine", "also mine"}));
    EXPECT_EQ(storeBytes(store->file()), before);
}
