/*
 * Exercises the bookmark store through its public calls and compares what comes back with the
 * records put in. Most tests share a fixture that supplies an open store, a virtual clock, record
 * builders and a counter of change notifications. That counter moves only when the main queue is
 * drained, so tests that count drain first, note the value, act, and drain again. Some tests open
 * a second connection to the same file, to write behind the store's back. The last two do without
 * the fixture, because they are about how a store is opened or replaced.
 */
#include <thread>

#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"
#include "support/BookmarkStoreTest.hpp"

using database::Database;
using foundation::Date;

using QuondelDBManagerTest = BookmarkStoreTest;

TEST_F(QuondelDBManagerTest, EmptyStoreAnswersNothing) {
    EXPECT_TRUE(store->fetchAllItems().empty());
    EXPECT_TRUE(store->fetchItems({"5C1B3D7E-0000-4000-8000-000000000001"}).empty());
    EXPECT_TRUE(store->itemsByDay().empty());
    EXPECT_FALSE(store->latestItem());
}

TEST_F(QuondelDBManagerTest, SoftDeletedRecordIsFoundOnlyByItsIdentity) {
    // The record to be removed is the newer one, so latestItem has to skip it and fall back to the
    // one dated at(10).
    auto kept = record("kept", at(10));
    auto removed = record("removed", at(20)); // the newest
    ASSERT_TRUE(store->add(kept));
    ASSERT_TRUE(store->add(removed));
    ASSERT_TRUE(store->softDeleteItems({removed.uuid}));

    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{"kept"});
    EXPECT_EQ(store->latestItem()->uuid, kept.uuid);
    auto days = store->itemsByDay();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(titles(days.begin()->second), std::vector<std::string>{"kept"});

    auto found = store->fetchItems({removed.uuid, kept.uuid});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].uuid, kept.uuid); // insertion order, not the order asked
    EXPECT_TRUE(found[1].isDeleted);
    auto stillThere = removed;
    stillThere.isDeleted = true;
    EXPECT_EQ(found[1], stillThere); // the mark is the only change
    // Identities are values, never query text.
    EXPECT_TRUE(store->fetchItems({"x' OR '1'='1", "\") OR 1=1 --"}).empty());
    // An empty list asks for no records; it does not mean all of them.
    EXPECT_TRUE(store->fetchItems({}).empty());
}

TEST_F(QuondelDBManagerTest, UpdateWithOnlyATitleKeepsEverythingElse) {
    auto item = record("before", at(0));
    // Values other than the defaults, so that a property lost in the update would show in the
    // comparison.
    item.created_location_lat = 52.52;
    item.created_location_long = 13.40;
    item.currencyRounding = true;
    ASSERT_TRUE(store->add(item));
    // Without this step the new modification date would equal the old one and its change could not
    // be seen.
    time.clock().advance(60);
    ASSERT_TRUE(store->updateItem(item.uuid, "after"));

    auto stored = store->fetchItems({item.uuid}).at(0);
    auto expected = item;
    expected.title = "after";
    // The record was made at 0 and the clock moved by 60, so the update is stamped at(60).
    expected.modified_date = at(60);
    EXPECT_EQ(stored, expected);

    // The reverse of the first update: nullopt leaves the title at \"after\" while the values that
    // are given replace the stored ones.
    ASSERT_TRUE(store->updateItem(item.uuid, std::nullopt, "EUR", "JPY", 12.5, true, false));
    stored = store->fetchItems({item.uuid}).at(0);
    EXPECT_EQ(stored.title, "after");
    EXPECT_EQ(stored.inputCurrency, "EUR");
    EXPECT_EQ(stored.outputCurrency, "JPY");
    EXPECT_EQ(stored.inputValue, 12.5);
    EXPECT_TRUE(stored.isPrivate);
    EXPECT_EQ(stored.conversionRate, item.conversionRate);
    EXPECT_EQ(stored.created_date, item.created_date);
}

// Matching no record counts as success, not as an error, both for an unknown identity and for an
// empty list.
TEST_F(QuondelDBManagerTest, WritesThatMatchNothingChangeAndPostNothing) {
    ASSERT_TRUE(store->add(record("only", at(0))));
    drain();
    // Taken after draining, so the notifications for opening and for the add are already counted.
    const int before = changes;
    EXPECT_TRUE(store->updateItem("5C1B3D7E-0000-4000-8000-00000000FFFF", "ghost"));
    EXPECT_TRUE(store->softDeleteItems({"5C1B3D7E-0000-4000-8000-00000000FFFF"}));
    EXPECT_TRUE(store->softDeleteItems({}));
    drain();
    EXPECT_EQ(changes, before);
    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{"only"});
}

TEST_F(QuondelDBManagerTest, DuplicateAddFailsWithoutWritingOrPosting) {
    auto first = record("first", at(0));
    ASSERT_TRUE(store->add(first));
    drain();
    const int before = changes;
    // Differs from the first record in title and date and shares only the uuid, so the identity
    // alone causes the refusal.
    auto twin = record("twin", at(5));
    twin.uuid = first.uuid;
    varnel_testing::ConsoleCapture console;
    auto result = store->add(twin);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isConstraintViolation());
    EXPECT_EQ(console.lines().size(), 1u); // logged once
    drain();
    EXPECT_EQ(changes, before);
    auto all = store->fetchAllItems();
    ASSERT_EQ(all.size(), 1u);
    // The whole record is compared, which shows that the failed add left nothing of the twin
    // behind.
    EXPECT_EQ(all[0], first);
    // Replacing is the other policy: the record takes every property and keeps its place.
    ASSERT_TRUE(store->add(record("second", at(0))));
    ASSERT_TRUE(store->addOrUpdate(twin));
    EXPECT_EQ(titles(store->fetchAllItems()), (std::vector<std::string>{"twin", "second"}));
}

// The expected count runs 0 at open, 1 after the first drain, 3 after two adds, 4 after the other
// connection's commit and 5 after the removal of all. Commits are not merged: two adds before one
// drain give two notifications.
TEST_F(QuondelDBManagerTest, OneNotificationAtOpenAndOnePerCommitOfAnyConnection) {
    EXPECT_EQ(changes, 0); // not inside open
    drain();
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(store->add(record("a", at(0))));
    ASSERT_TRUE(store->add(record("b", at(1))));
    EXPECT_EQ(changes, 1); // only once the main queue runs
    drain();
    EXPECT_EQ(changes, 3);

    // A second connection, as a synchronisation engine keeps on its own thread.
    std::thread engine([file = store->file()] {
        // The thread gets only a copy of the file path and opens a connection of its own, so
        // nothing of the store's connection is shared between threads.
        auto db = Database::open(file, QuondelTapeItemTable::schema());
        ASSERT_TRUE(db);
        db.value()->write([](Database& d) -> Database::Outcome {
            // This removes the row itself, unlike the store's soft deletion, which keeps it and
            // sets a mark.
            auto purge = d.statement("DELETE FROM QuondelTapeItem WHERE title = 'a'");
            return purge.value().run();
        });
    });
    // After the join the commit is done, yet the count stays at 3 until the main queue is drained.
    engine.join();
    EXPECT_EQ(changes, 3);
    drain();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{"b"});

    ASSERT_TRUE(store->softDeleteAll());
    drain();
    EXPECT_EQ(changes, 5);
}

// Three records share the date at(100), so only the order of insertion can rank them. The one at
// at(50) is both the oldest and the last added, so it closes both lists.
TEST_F(QuondelDBManagerTest, EqualDatesKeepInsertionOrderAlsoAfterAnUpdate) {
    const std::vector<std::string> order{"first", "second", "third"};
    std::vector<QuondelTapeItem> items;
    for (const auto& title : order) {
        items.push_back(record(title, at(100)));
        ASSERT_TRUE(store->add(items.back()));
    }
    ASSERT_TRUE(store->add(record("older", at(50))));
    // Had the rewrite been a delete followed by an insert, this record would fall behind \"third\"
    // and no longer be the latest.
    ASSERT_TRUE(store->updateItem(items[0].uuid, "first")); // rewritten, keeps its place
    ASSERT_TRUE(store->addOrUpdate(items[1]));

    EXPECT_EQ(store->latestItem()->title, "first");
    auto days = store->itemsByDay();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(titles(days.begin()->second), (std::vector<std::string>{"first", "second", "third", "older"}));
    EXPECT_EQ(titles(store->fetchAllItems()),
              (std::vector<std::string>{"first", "second", "third", "older"}));
}

TEST_F(QuondelDBManagerTest, RemovalsOfNonPrivateAndOfAllRecords) {
    ASSERT_TRUE(store->add(record("public", at(0))));
    ASSERT_TRUE(store->add(record("private", at(1), true)));
    // Leaves the private record alone; softDeleteAll below takes it too.
    ASSERT_TRUE(store->softDeleteNonPrivateItems());
    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{"private"});
    ASSERT_TRUE(store->softDeleteAll());
    EXPECT_TRUE(store->fetchAllItems().empty());
    EXPECT_FALSE(store->latestItem());
}

TEST_F(QuondelDBManagerTest, MalformedStoredValuesReadAsTheirDefaults) {
    auto item = record("odd", at(0));
    item.created_location_lat = 1;
    ASSERT_TRUE(store->add(item));
    {
        // A separate connection writes what the typed interface would not. The block closes it
        // before the store reads again.
        auto db = Database::open(store->file(), QuondelTapeItemTable::schema());
        // Each column gets a value of the wrong kind: text for a number, blobs for the title and
        // the latitude, text for a flag. None is converted on reading: each falls back to its
        // default, and the record is still returned.
        ASSERT_TRUE(db.value()->execute("UPDATE QuondelTapeItem SET inputValue = 'lots', title = x'4142', "
                                        "created_location_lat = x'00', currencyRounding = 'yes'"));
    }
    auto stored = store->fetchAllItems().at(0);
    // The day map reads the same record.
    EXPECT_EQ(store->itemsByDay().begin()->second.at(0), stored);
    EXPECT_EQ(stored.uuid, item.uuid);
    EXPECT_EQ(stored.inputValue, 0);
    EXPECT_EQ(stored.title, "");
    EXPECT_EQ(stored.created_location_lat, 0);
    EXPECT_FALSE(stored.currencyRounding);
    // A column that was not damaged keeps its value, so the fallback works column by column.
    EXPECT_EQ(stored.conversionRate, item.conversionRate);
}

TEST(QuondelDBManager, StoreThatCannotOpenRefusesWritesAndReadsEmpty) {
    varnel_testing::TempHome home;
    // Something that is not a database stands where the file should be; it is left alone.
    std::filesystem::create_directories(QuondelDBManager::defaultFile());
    varnel_testing::ConsoleCapture console;
    // A store object comes back even though the file cannot be opened, so callers need isOpen or
    // the result of a write to notice.
    auto store = QuondelDBManager::makeShared();
    EXPECT_FALSE(store->isOpen());
    EXPECT_TRUE(store->fetchAllItems().empty());
    EXPECT_FALSE(store->latestItem());
    EXPECT_FALSE(store->add(QuondelTapeItem()));
    EXPECT_FALSE(store->softDeleteAll());
    EXPECT_TRUE(std::filesystem::is_directory(QuondelDBManager::defaultFile()));
    EXPECT_FALSE(console.lines().empty());
}

TEST(QuondelDBManager, SharedStoreLivesInTheAppGroupContainerAndCanBeReplaced) {
    varnel_testing::TempHome home;
    varnel_testing::TempDir dir;
    // Climbs three levels, from container/a/b/file to container/a/b, container/a and then the
    // container.
    EXPECT_EQ(QuondelDBManager::defaultFile().parent_path().parent_path().parent_path(),
              foundation::paths::appGroupContainer());
    auto replacement = QuondelDBManager::open(dir.path() / "other.sqlite").value();
    foundation::Shared<QuondelDBManager>::Override installed(replacement);
    // Compares addresses, since an equal copy would not prove that the replacement itself is in
    // use.
    EXPECT_EQ(&QuondelDBManager::shared(), replacement.get());
}
