#include "app/bookmarks/QuondelSearchEntries.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/search-index/FakeSearchIndex.hpp"
#include "support/BookmarkStoreTest.hpp"

using search_index::FakeSearchIndex;
using search_index::SearchIndex;

namespace {

struct FakeIndex {
    std::shared_ptr<FakeSearchIndex> index = std::make_shared<FakeSearchIndex>();
    foundation::Shared<SearchIndex>::Override installed{index};
};

std::vector<std::string> entryTitles(const std::vector<search_index::SearchableItem>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.attributeSet.title);
    return out;
}

} // namespace

TEST(SearchEntries, NumbersReadAsTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {90, "90.0"},
        {54900, "54900.0"},
        {54900 * 0.009, "494.09999999999997"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0, "0.0"},
        {100000, "100000.0"},
        {1234567890123456, "1234567890123456.0"},
        {1e16, "1e+16"},
        {0.00001, "1e-05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doubleDescription(c.value), c.text) << c.value;
}

TEST(SearchEntries, EntryOfASavedConversion) {
    QuondelTapeItem sales;
    sales.title = "Sales";
    sales.inputCurrency = "AUD";
    sales.outputCurrency = "USD";
    sales.inputValue = 54900;
    sales.conversionRate = 0.009;
    const auto entry = makeSearchableItem(sales);
    EXPECT_EQ(entry.uniqueIdentifier, "AUD?" + sales.uuid);
    EXPECT_EQ(entry.domainIdentifier, "com.halvenworks.quondel");
    EXPECT_EQ(entry.attributeSet.contentType, "public.json");
    EXPECT_EQ(entry.attributeSet.title, "Sales");
    EXPECT_EQ(entry.attributeSet.contentDescription, "54900.0 AUD = 494.09999999999997 USD");
    EXPECT_EQ(entry.attributeSet.keywords, (std::vector<std::string>{"Varnel", "Sales"}));
}

using IndexSpotlightTest = BookmarkStoreTest;

TEST_F(IndexSpotlightTest, RebuildsEntriesOfTitledPublicLiveRecordsNewestFirst) {
    FakeIndex fake;
    fake.index->indexSearchableItems({{"old", "elsewhere", {}}}, nullptr); // a stale entry
    ASSERT_TRUE(store->add(record("Hotel", at(0))));
    ASSERT_TRUE(store->add(record("Payment", at(30)))); // same input currency: ids differ by uuid
    ASSERT_TRUE(store->add(record("", at(40))));
    const auto blank = record(" ", at(50)); // blanks are a title
    ASSERT_TRUE(store->add(blank));
    ASSERT_TRUE(store->add(record("Secret", at(60), true)));
    auto removed = record("Removed", at(70));
    ASSERT_TRUE(store->add(removed));
    ASSERT_TRUE(store->softDeleteItems({removed.uuid}));

    store->indexSpotlight();
    drain();
    const auto entries = fake.index->items();
    EXPECT_EQ(entryTitles(entries), (std::vector<std::string>{" ", "Payment", "Hotel"}));
    EXPECT_NE(entries[1].uniqueIdentifier, entries[2].uniqueIdentifier);
    EXPECT_EQ(fake.index->requests(), (std::vector<std::string>{"index 1", "deleteAll", "index 3"}));

    // A record made private, and then every removal, leave the index at the next rebuild.
    ASSERT_TRUE(store->updateItem(blank.uuid, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
    store->indexSpotlight();
    drain();
    EXPECT_EQ(entryTitles(fake.index->items()), (std::vector<std::string>{"Payment", "Hotel"}));
    ASSERT_TRUE(store->softDeleteAll());
    store->indexSpotlight();
    drain();
    EXPECT_TRUE(fake.index->items().empty());
    EXPECT_EQ(fake.index->requests().back(), "deleteAll"); // nothing to index
}

TEST_F(IndexSpotlightTest, FailedDeletionIndexesNothing) {
    FakeIndex fake;
    ASSERT_TRUE(store->add(record("Hotel", at(0))));
    fake.index->setDeletionError(search_index::SearchIndexError{"index unavailable"});
    store->indexSpotlight();
    drain();
    EXPECT_EQ(fake.index->requests(), std::vector<std::string>{"deleteAll"});
    EXPECT_TRUE(fake.index->items().empty());
}
