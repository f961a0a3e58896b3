/*
 * Checks the index against real files in temporary directories: what a query matches, how entries
 * are replaced and deleted, what survives reopening, and what happens when the file cannot be
 * used. Requests answer through callbacks, so the helpers turn each into a blocking call with a
 * promise, and the tests read as plain sequences. Later checks in the first test build on the
 * entries left by earlier ones, so their order matters.
 */
#include <future>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/foundation/Files.hpp"
#include "platform/search-index/FTSSearchIndex.hpp"
#include "platform/testing/Testing.hpp"

using namespace search_index;

namespace {

SearchableItem entry(std::string id, std::string title, std::string description,
                     std::vector<std::string> keywords = {}) {
    return {std::move(id),
            "com.halvenworks.quondel",
            {kContentTypeJSON, std::move(title), std::move(description), std::move(keywords)}};
}

// Waits for the index's queue to answer.
std::optional<SearchIndexError> indexed(FTSSearchIndex& index, std::vector<SearchableItem> items) {
    // The callback may refer to this local because get() keeps the function from returning until
    // the value is set.
    std::promise<std::optional<SearchIndexError>> done;
    index.indexSearchableItems(std::move(items), [&](auto error) { done.set_value(error); });
    return done.get_future().get();
}

std::optional<SearchIndexError> deletedAll(FTSSearchIndex& index) {
    std::promise<std::optional<SearchIndexError>> done;
    index.deleteAllSearchableItems([&](auto error) { done.set_value(error); });
    return done.get_future().get();
}

std::vector<std::string> found(FTSSearchIndex& index, std::string text) {
    std::promise<std::vector<std::string>> done;
    index.searchableItems(std::move(text), [&](auto result) {
        // A failed query gives the same empty list as one without matches, so an expectation of no
        // results does not tell the two apart.
        std::vector<std::string> ids;
        if (result)
            for (const auto& item : result.value())
                ids.push_back(item.uniqueIdentifier);
        done.set_value(ids);
    });
    return done.get_future().get();
}

} // namespace

TEST(FTSSearchIndex, FindsEntriesByWordsOfTitleDescriptionAndKeywords) {
    varnel_testing::TempDir dir;
    // The "index" directory does not exist yet; the index has to make it along with the file.
    const auto file = dir.path() / "index" / "items.sqlite";
    FTSSearchIndex index(file);
    ASSERT_FALSE(
        indexed(index, {entry("AUD?1", "Sales", "54900.0 AUD = 494.09999999999997 USD", {"Varnel", "Sales"}),
                        entry("GBP?2", "Hôtel Réservation", "90.0 GBP = 106.74 USD", {"Varnel"})}));
    EXPECT_EQ(found(index, "sales"), std::vector<std::string>{"AUD?1"});
    EXPECT_EQ(found(index, "hotel res"), std::vector<std::string>{"GBP?2"}); // accents, case, word starts
    EXPECT_EQ(found(index, "AUD").size(), 1u);
    EXPECT_EQ(found(index, "varnel").size(), 2u);
    EXPECT_TRUE(found(index, "sales hotel").empty()); // every word must match
    EXPECT_TRUE(found(index, "").empty());
    // Query syntax in the text is plain text.
    EXPECT_TRUE(found(index, "\"sales OR *").empty());
    EXPECT_TRUE(found(index, "title:Sales NOT x").empty());

    // An entry of the same identifier is replaced, and the whole round trip keeps every part.
    ASSERT_FALSE(indexed(index, {entry("AUD?1", "Refund", "1.0 AUD = 0.6 USD", {"Varnel", "Refund"})}));
    // "Sales" stood in the old title and the old keywords, so a match here would mean that words
    // of the replaced entry were still searchable.
    EXPECT_TRUE(found(index, "sales").empty());
    std::promise<std::vector<SearchableItem>> items;
    // Asks directly instead of through found(), which keeps only the identifiers, to compare the
    // whole entry.
    index.searchableItems("refund", [&](auto result) { items.set_value(result.value()); });
    EXPECT_EQ(
        items.get_future().get(),
        (std::vector<SearchableItem>{entry("AUD?1", "Refund", "1.0 AUD = 0.6 USD", {"Varnel", "Refund"})}));

    // Entries leave by identifier; an identifier without one is no error.
    std::promise<std::optional<SearchIndexError>> deleted;
    index.deleteSearchableItems({"AUD?1", "XYZ?9"}, [&](auto error) { deleted.set_value(error); });
    ASSERT_FALSE(deleted.get_future().get());
    EXPECT_TRUE(found(index, "refund").empty());
    EXPECT_EQ(found(index, "varnel"), std::vector<std::string>{"GBP?2"});

    ASSERT_FALSE(deletedAll(index));
    EXPECT_TRUE(found(index, "varnel").empty());

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask leaves the permission bits: only the owner may read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FTSSearchIndex, EntriesOutliveTheIndexObject) {
    varnel_testing::TempDir dir;
    const auto file = dir.path() / "items.sqlite";
    {
        FTSSearchIndex index(file);
        // No completion to wait for: the entry is found below only if the index's destructor lets
        // the queued write finish.
        index.indexSearchableItems({entry("EUR?3", "Rent", "800.0 EUR = 870.0 USD")}, nullptr);
    } // queued work finishes before the index goes
    FTSSearchIndex reopened(file);
    EXPECT_EQ(found(reopened, "rent"), std::vector<std::string>{"EUR?3"});
}

TEST(FTSSearchIndex, UnusableFileIsReportedToEveryRequest) {
    varnel_testing::TempDir dir;
    // A directory takes the place of the file, so no database can be opened there. Both requests
    // must still call back with an error, otherwise the helpers would block for good.
    std::filesystem::create_directories(dir.path() / "taken.sqlite");
    FTSSearchIndex index(dir.path() / "taken.sqlite");
    EXPECT_TRUE(indexed(index, {entry("X?1", "t", "d")}));
    EXPECT_TRUE(deletedAll(index));
}

TEST(SearchIndex, DefaultIndexLivesInTheAppGroupContainer) {
    varnel_testing::TempHome home;
    EXPECT_TRUE(
        foundation::paths::isInside(FTSSearchIndex::defaultFile(), foundation::paths::appGroupContainer()));
}
