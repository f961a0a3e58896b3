#include "app/bookmarks/QuondelSearchEntries.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/search-index/FakeSearchIndex.hpp"
#include "platform/ui/Host.hpp"
#include "support/BookmarkStoreTest.hpp"
#include "support/BookmarksScreenTest.hpp"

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

// After the first rebuild (the app's, on becoming active), every change of the records reaches the
// index at once, and only as the entries it touched: no clearing, no indexing of the rest.
TEST_F(IndexSpotlightTest, AfterTheFirstRebuildEachChangeSendsOnlyTheEntriesItTouched) {
    FakeIndex fake;
    ASSERT_TRUE(store->add(record("Hotel", at(0))));
    drain();
    EXPECT_TRUE(fake.index->requests().empty()) << "nothing is indexed before the first rebuild";
    store->indexSpotlight();
    drain();
    ASSERT_EQ(fake.index->requests(), (std::vector<std::string>{"deleteAll", "index 1"}));

    const auto expectNext = [&](std::vector<std::string> requests, std::vector<std::string> titles) {
        drain();
        auto all = fake.index->requests();
        EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end()), requests);
        auto entries = fake.index->items();
        auto shown = entryTitles(entries);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, titles);
    };
    auto taxi = record("Taxi", at(10));
    ASSERT_TRUE(store->add(taxi));
    expectNext({"index 1"}, {"Hotel", "Taxi"});
    ASSERT_TRUE(store->updateItem(taxi.uuid, std::string("Cab")));
    expectNext({"index 1", "index 1"}, {"Cab", "Hotel"});
    // A new input currency is a new identifier: the old entry goes.
    ASSERT_TRUE(store->updateItem(taxi.uuid, std::nullopt, std::string("EUR")));
    expectNext({"index 1", "index 1", "delete 1", "index 1"}, {"Cab", "Hotel"});
    EXPECT_EQ(fake.index->items().back().uniqueIdentifier, "EUR?" + taxi.uuid);
    // Private, then removed: gone; a change that touches no entry sends nothing.
    ASSERT_TRUE(store->updateItem(taxi.uuid, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true));
    ASSERT_TRUE(store->softDeleteItems({taxi.uuid}));
    expectNext({"index 1", "index 1", "delete 1", "index 1", "delete 1"}, {"Hotel"});

    // Records written through another connection (the synchronisation's, another window's), many
    // commits in a row: one update for all of them.
    auto other = QuondelDBManager::open(store->file());
    ASSERT_TRUE(other);
    for (const char* title : {"Rent", "Fees", "Gift"})
        ASSERT_TRUE(other.value()->add(record(title, at(20))));
    expectNext({"index 1", "index 1", "delete 1", "index 1", "delete 1", "index 3"},
               {"Fees", "Gift", "Hotel", "Rent"});
}

using bookmarks_testing::BookmarksScreen;

// Through the list in its window: a label typed after a swipe, and a removal by the row's
// "Delete", reach the index while the list is open.
TEST_F(BookmarksScreen, ALabelOrARemovalInTheListReachesTheSearchIndexAtOnce) {
    FakeIndex fake;
    add("Lunch", 3600, "USD", 100);
    store->indexSpotlight(); // as the app does on becoming active
    open();
    drain();
    ASSERT_EQ(entryTitles(fake.index->items()), std::vector<std::string>{"Lunch"});

    // A stroke to the right shows the label action; a tap on it opens the title field.
    const auto swipe = [&](double dx) {
        const auto r = table->rectForRow({0, 0});
        const ui::Point from = table->convertPointTo({r.midX(), r.midY()}, nullptr);
        window->sendTouch(ui::TouchPhase::began, from);
        for (int step = 1; step <= 4; ++step)
            window->sendTouch(ui::TouchPhase::moved, {from.x + dx * step / 4, from.y});
        window->sendTouch(ui::TouchPhase::ended, {from.x + dx, from.y});
        drain();
        const auto actions = table->swipeActionRects();
        ASSERT_FALSE(actions.empty());
        window->tap(table->convertPointTo({actions[0].midX(), actions[0].midY()}, nullptr));
        time.advance(1);
        drain();
    };
    swipe(120);
    ASSERT_TRUE(vc->bookmarkTF()->isFirstResponder());
    for (const auto& key :
         ui::parseKeys("{backspace}{backspace}{backspace}{backspace}{backspace}Dinner{return}"))
        window->sendKey(key);
    drain();
    EXPECT_EQ(entryTitles(fake.index->items()), std::vector<std::string>{"Dinner"});
    time.advance(1); // the card settles back into its row
    drain();

    swipe(-120); // "Delete"
    EXPECT_TRUE(store->fetchAllItems().empty());
    EXPECT_TRUE(fake.index->items().empty());
    const auto requests = fake.index->requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "deleteAll"), 1);
}
