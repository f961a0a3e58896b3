/*
 * Runs the settings store against real files below a temporary home, through one store, through
 * two stores on one file and through forked processes. A value written by one object is usually
 * read through another, which shows that it reached the file and not just the writer's memory. The
 * temporary home has to exist before a store is opened, because the file's place follows from it.
 * Other tests give the store a place it cannot use and expect it to go on working in memory.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/testing/Testing.hpp"

using namespace foundation;
using varnel_testing::modeOf;

TEST(Defaults, TypedValuesRoundTripThroughTheFile) {
    varnel_testing::TempHome home;
    // A dictionary with a bool and a list inside, so that nested values have to keep their kinds
    // too.
    PropertyDictionary dict{{"a", PropertyValue(true)}, {"b", PropertyValue(std::vector<std::string>{"x"})}};
    {
        // This store goes out of scope at the end of the block. The checks below therefore read
        // what a new store finds in the file.
        auto d = Defaults::openSuite("group.com.halvenworks.quondel");
        d->setBool(true, "bool");
        d->setInteger(-42, "int");
        d->setDouble(1.25, "double");
        d->setString("héllo", "string");
        d->setStringArray({"USD", "EUR"}, "list");
        // The bytes start with zero and end with 255, so storing them as text or as a
        // zero-terminated string would lose or change them.
        d->set(PropertyValue(Data{0, 1, 2, 255}), "data");
        d->set(PropertyValue(Date{123.5}), "date");
        d->set(PropertyValue(dict), "dict");
    }
    auto d = Defaults::openSuite("group.com.halvenworks.quondel");
    EXPECT_TRUE(d->isPersistent());
    EXPECT_TRUE(d->boolForKey("bool"));
    EXPECT_EQ(d->integerForKey("int"), -42);
    EXPECT_DOUBLE_EQ(d->doubleForKey("double"), 1.25);
    EXPECT_EQ(d->stringForKey("string"), "héllo");
    EXPECT_EQ(d->stringArrayForKey("list"), (std::vector<std::string>{"USD", "EUR"}));
    EXPECT_EQ(d->dataForKey("data"), (Data{0, 1, 2, 255}));
    EXPECT_EQ(d->dateForKey("date"), Date{123.5});
    EXPECT_EQ(d->dictionaryForKey("dict"), dict);
    // Kinds stay apart: an integer is not data, a list is not a string.
    EXPECT_FALSE(d->dataForKey("int"));
    EXPECT_FALSE(d->stringForKey("list"));
    EXPECT_FALSE(d->stringArrayForKey("dict"));
    // The stores' conversions.
    d->setString("1", "numeric");
    d->setString("abc", "text");
    // Text that is a number converts to bool and integer. Text that is not reads as false and 0,
    // the same as an absent key, so a caller who must tell these apart has to ask for the string
    // or the object.
    EXPECT_TRUE(d->boolForKey("numeric"));
    EXPECT_EQ(d->integerForKey("numeric"), 1);
    EXPECT_FALSE(d->boolForKey("text"));
    EXPECT_EQ(d->integerForKey("text"), 0);
    EXPECT_EQ(d->stringForKey("int"), "-42");
    // 1.25 loses its fraction and reads as 1.
    EXPECT_EQ(d->integerForKey("double"), 1);
    EXPECT_FLOAT_EQ(d->floatForKey("double"), 1.25f);
    d->setStringArray({"a"}, "mixed");
    // Replaces the list of strings with one that also holds a number. One element of another kind
    // is enough for stringArrayForKey to return nothing rather than a shortened list, while
    // arrayForKey still returns the whole.
    d->set(PropertyValue(PropertyList{PropertyValue("a"), PropertyValue(1)}), "mixed");
    EXPECT_FALSE(d->stringArrayForKey("mixed"));
    EXPECT_TRUE(d->arrayForKey("mixed"));
}

TEST(Defaults, PresenceRegisteredDefaultsAndDictionary) {
    varnel_testing::TempHome home;
    auto d = Defaults::openStandard();
    EXPECT_FALSE(d->isPresent("k"));
    EXPECT_FALSE(d->objectForKey("k"));
    // Registered values are a layer below the stored ones: a stored value hides the registered
    // one, and removing it uncovers 7 again.
    d->registerDefaults({{"k", PropertyValue(7)}, {"r", PropertyValue("reg")}});
    EXPECT_TRUE(d->isPresent("k"));
    EXPECT_EQ(d->integerForKey("k"), 7);
    d->setInteger(9, "k");
    EXPECT_EQ(d->integerForKey("k"), 9);
    d->removeObjectForKey("k");
    EXPECT_EQ(d->integerForKey("k"), 7); // the registration is back in view
    // A stored false is a value and counts as present, unlike a key that was never set.
    d->setBool(false, "stored");
    auto all = d->dictionaryRepresentation();
    // The three are k and r from the registration and stored from the file. The stored 9 for k is
    // gone by now, so k counts once, with its registered value.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.at("r"), PropertyValue("reg"));
    EXPECT_EQ(all.at("stored"), PropertyValue(false));
    // Registrations live in memory only.
    auto other = Defaults::openStandard();
    EXPECT_FALSE(other->isPresent("k"));
    EXPECT_TRUE(other->isPresent("stored"));
}

TEST(Defaults, ObserversHearEveryWriteOfTheirKeyOnly) {
    varnel_testing::TempHome home;
    auto d = Defaults::openStandard();
    std::vector<std::optional<PropertyValue>> seen;
    auto token = d->observe("watched", [&](const std::string& key, const std::optional<PropertyValue>& v) {
        EXPECT_EQ(key, "watched");
        seen.push_back(v);
    });
    d->setInteger(1, "watched");
    d->setInteger(1, "watched"); // unchanged still notifies
    d->setInteger(5, "other");
    d->removeObjectForKey("watched");
    // Two writes of 1 and the removal make three calls; the write to the other key makes none. A
    // removal is heard as an empty optional, so an observer must test the value before using it.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], PropertyValue(1));
    EXPECT_FALSE(seen[2]);
    // After the cancel a further write leaves the count at 3.
    token.cancel();
    d->setInteger(2, "watched");
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Defaults, FilesArePrivateAndTheSuiteIsInTheContainer) {
    varnel_testing::TempHome home;
    auto suite = Defaults::openSuite("group.com.halvenworks.quondel");
    suite->setBool(true, "x");
    EXPECT_TRUE(paths::isInside(suite->file(), paths::appGroupContainer()));
    EXPECT_EQ(modeOf(suite->file()), 0600u);
    EXPECT_EQ(modeOf(suite->file().parent_path()), 0700u);
    auto standard = Defaults::openStandard();
    standard->setBool(true, "x");
    EXPECT_TRUE(paths::isInside(standard->file(), paths::programDirectory()));
    EXPECT_EQ(modeOf(standard->file()), 0600u);
    // A suite name that is not one safe component never becomes a path.
    EXPECT_FALSE(Defaults::openSuite("../escape")->isPersistent());
}

TEST(Defaults, UnusableFileFallsBackToMemory) {
    varnel_testing::TempDir dir;
    varnel_testing::ConsoleCapture console;
    // A folder stands where the file should be, so the database cannot be opened. The store must
    // still take and return values, and it says so on the console instead of throwing.
    std::filesystem::create_directory(dir.path() / "occupied");
    Defaults d(dir.path() / "occupied"); // a folder, not a database
    EXPECT_FALSE(d.isPersistent());
    d.setString("v", "k");
    EXPECT_EQ(d.stringForKey("k"), "v");
    EXPECT_FALSE(console.lines().empty());
}

TEST(Defaults, AHomeThatCannotHoldTheFileKeepsSettingsInMemory) {
    varnel_testing::TempDir dir;
    for (const auto& home :
         {varnel_testing::overlongPath(dir.path()), varnel_testing::loopingPath(dir.path())}) {
        // One home path is too long for the system and the other runs into a loop of links. The
        // variable is set before the stores are opened and restored at the end of each round.
        varnel_testing::ScopedEnv env("VARNEL_HOME", home.string());
        varnel_testing::ConsoleCapture console;
        for (const auto& d :
             {Defaults::openStandard(), Defaults::openSuite("group.com.halvenworks.quondel")}) {
            // Both ways of opening return a store that can be used at once, so callers need no
            // null check for a bad home, only isPersistent if they care whether settings last.
            EXPECT_FALSE(d->isPersistent());
            d->setInteger(3, "k");
            EXPECT_EQ(d->integerForKey("k"), 3);
        }
        ASSERT_FALSE(console.lines().empty());
        EXPECT_TRUE(console.lines().front().ends_with("; settings stay in memory"))
            << console.lines().front();
    }
}

TEST(Defaults, FilesStayPrivateUnderAnyUmask) {
    varnel_testing::TempHome home;
    // This mask takes the owner's write bit away as well: 0600 would become 0400 and 0700 would
    // become 0500. Private modes therefore have to be set explicitly and not left to the create
    // calls. The mask is put back straight after opening, so it is the opening that gets tested.
    const mode_t previous = ::umask(0277);
    auto d = Defaults::openStandard();
    ::umask(previous);
    EXPECT_TRUE(d->isPersistent());
    d->setBool(true, "x");
    EXPECT_TRUE(d->boolForKey("x"));
    auto lock = d->file();
    // Appends to the file name without a separator: the lock lies beside the database and carries
    // its full name plus .lock.
    lock += ".lock";
    for (const auto& file : {d->file(), lock})
        EXPECT_EQ(modeOf(file), 0600u) << file;
    // Walks up from the file's folder and checks each level the store had to make. The loop ends
    // at the temporary home, which is not checked because the store did not create it.
    for (auto folder = d->file().parent_path(); folder != home.path(); folder = folder.parent_path())
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
}

TEST(Defaults, ReadsSeeEveryWriteOfOtherStoresAndProcesses) {
    varnel_testing::TempHome home;
    auto file = Defaults::suiteFile("group.com.halvenworks.quondel");
    Defaults mine(file), theirs(file);
    mine.setInteger(1, "n");
    mine.setString("kept", "other");
    // The repeated reads matter: they give this store a value in memory that would go stale if it
    // did not notice the writes of the other one below.
    EXPECT_EQ(mine.integerForKey("n"), 1); // now read from memory
    EXPECT_EQ(theirs.integerForKey("n"), 1);

    // Another store object on the file (another connection) writes and removes.
    theirs.setInteger(2, "n");
    EXPECT_EQ(mine.integerForKey("n"), 2);
    theirs.removeObjectForKey("n");
    EXPECT_FALSE(mine.objectForKey("n"));
    EXPECT_EQ(mine.stringForKey("other"), "kept");

    // Another process writes between two reads of this one.
    for (int round = 0; round < 3; ++round) {
        // Reads what the previous child wrote, which also brings the old value into memory before
        // the next fork. Round 0 finds no key and reads 0, round 1 reads 10 and round 2 reads 11.
        EXPECT_EQ(mine.integerForKey("p"), round == 0 ? 0 : round + 9);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens a store of its own after the fork instead of using the inherited
            // ones, whose connections belong to the parent. It leaves through _exit, which runs no
            // destructors, so setInteger must have reached the file by the time it returns.
            Defaults child(file);
            child.setInteger(round + 10, "p");
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(mine.integerForKey("p"), round + 10);
    }
    // This store's own writes are seen at once too.
    mine.setInteger(99, "p");
    EXPECT_EQ(mine.integerForKey("p"), 99);
    EXPECT_EQ(theirs.integerForKey("p"), 99);
}

// A store keeps the values it read across its own writes; whatever the order of writes of two
// connections (values changed, written again unchanged, keys removed that were never there),
// each reads what the file holds.
TEST(Defaults, OwnWritesKeepOtherConnectionsWritesVisible) {
    varnel_testing::TempHome home;
    auto file = Defaults::suiteFile("group.com.halvenworks.quondel");
    Defaults mine(file), theirs(file);
    // The steps mix the cases in which a store could wrongly trust its memory. After the fourth,
    // mine must read 3 for a although it last wrote 1 itself. The fifth removes a key that was
    // never there, which must not hide that b changed from 2 to 4 in the sixth.
    struct Step {
        bool byMine;
        const char* key;
        std::optional<std::int64_t> value; // none: remove
    } steps[] = {
        {true, "a", 1}, {false, "b", 2},  {true, "a", 1}, {false, "a", 3}, {true, "zz", {}},  {false, "b", 4},
        {true, "c", 5}, {false, "c", {}}, {true, "b", 6}, {true, "a", 7},  {false, "zz", {}}, {true, "c", 8},
    };
    // A plain model of what the file should hold, kept in step with the writes and compared after
    // each one.
    std::map<std::string, std::int64_t> stored;
    for (const auto& step : steps) {
        Defaults& writer = step.byMine ? mine : theirs;
        if (step.value) {
            writer.setInteger(*step.value, step.key);
            stored[step.key] = *step.value;
        } else {
            writer.removeObjectForKey(step.key);
            stored.erase(step.key);
        }
        for (const char* key : {"a", "b", "c"}) {
            SCOPED_TRACE(std::string(step.key) + " then " + key);
            auto expected = stored.count(key) ? std::optional<std::int64_t>(stored[key]) : std::nullopt;
            // Both stores read all three keys after each step, so both hold values in memory when
            // the next write comes.
            for (Defaults* reader : {&mine, &theirs}) {
                // Goes through objectForKey because integerForKey would give 0 for a missing key
                // and hide the difference between absent and zero.
                auto v = reader->objectForKey(key);
                EXPECT_EQ(v ? v->integerValue() : std::nullopt, expected);
            }
        }
    }
}

// A value set for soon is read back and heard at once through its store, reaches the file for
// other stores when written, and gives way to a later write or removal of its key.
TEST(Defaults, ValuesSetForSoonAreSeenAtOnceAndWrittenLater) {
    varnel_testing::TempHome home;
    auto file = Defaults::suiteFile("group.com.halvenworks.quondel");
    Defaults theirs(file);
    {
        auto mine = std::make_shared<Defaults>(file);
        std::vector<std::string> heard;
        auto token = mine->observe("typed", [&](const std::string&, const std::optional<PropertyValue>& v) {
            // A dash stands for a removal or a value that is not a string.
            heard.push_back(v && v->string() ? *v->string() : "-");
        });
        mine->setSoon(PropertyValue("1"), "typed");
        // Comes right after the first value, as when somebody types. Both are heard in order, but
        // only the newest is read back.
        mine->setSoon(PropertyValue("12"), "typed");
        mine->setSoon(PropertyValue(3), "other");
        EXPECT_EQ(mine->stringForKey("typed"), "12");
        EXPECT_EQ(mine->dictionaryRepresentation().at("other"), PropertyValue(3));
        EXPECT_EQ(heard, (std::vector<std::string>{"1", "12"}));
        // Writes what is still waiting and returns when it is done, so the other store can be
        // asked straight away.
        mine->synchronize();
        EXPECT_EQ(theirs.stringForKey("typed"), "12");
        EXPECT_EQ(theirs.integerForKey("other"), 3);

        mine->setSoon(PropertyValue("123"), "typed");
        mine->setString("set", "typed"); // the later write wins
        mine->setSoon(PropertyValue(4), "other");
        // The waiting 4 must be dropped along with the key. If it were written later, the
        // synchronize below would bring the removed key back.
        mine->removeObjectForKey("other");
        mine->synchronize();
        EXPECT_EQ(mine->stringForKey("typed"), "set");
        EXPECT_EQ(theirs.stringForKey("typed"), "set");
        EXPECT_FALSE(theirs.isPresent("other"));
        EXPECT_FALSE(mine->isPresent("other"));

        // Queued writes reach the file on the background queue.
        mine->setSoon(PropertyValue("queued"), "typed");
        // No synchronize here: draining the shared queue alone must be enough to bring the value
        // to the file.
        SerialQueue::global().waitUntilIdle();
        EXPECT_EQ(theirs.stringForKey("typed"), "queued");

        // What is still unwritten when the store closes is written then.
        mine->setSoon(PropertyValue("last"), "typed");
    }
    // The block above held the last reference to the store, and nothing asked for the write, so
    // closing it must have written the value.
    EXPECT_EQ(theirs.stringForKey("typed"), "last");
}

TEST(Defaults, KeysAndValuesAreDataNotSql) {
    varnel_testing::TempHome home;
    auto d = Defaults::openStandard();
    // The quote would end a string literal if the key were pasted into a statement. The key must
    // come back unchanged, and the size of 1 shows that the table is still there with just this
    // entry.
    std::string key = "k'); DROP TABLE defaults; --";
    d->setString("v'\"", key);
    EXPECT_EQ(d->stringForKey(key), "v'\"");
    EXPECT_EQ(d->dictionaryRepresentation().size(), 1u);
}

// Five processes write 40 keys each, all different because the name holds process and index, such
// as p3-7. A write lost to another process would leave fewer than 200 entries at the end.
TEST(Defaults, ManyProcessesWriteTheSuiteWithoutLosingWrites) {
    varnel_testing::TempHome home;
    auto file = Defaults::suiteFile("group.com.halvenworks.quondel");
    constexpr int kProcesses = 5, kWrites = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The parent has opened no store yet, so the children also compete to open the file
            // for the first time. Each reports through its exit status whether its last value
            // reads back as 39.
            Defaults d(file);
            for (int i = 0; i < kWrites; ++i)
                d.setInteger(i, "p" + std::to_string(p) + "-" + std::to_string(i));
            ::_exit(d.integerForKey("p" + std::to_string(p) + "-" + std::to_string(kWrites - 1)) ==
                            kWrites - 1
                        ? 0
                        : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Opened only after all children have ended, so the count is final.
    Defaults d(file);
    EXPECT_EQ(d.dictionaryRepresentation().size(), static_cast<std::size_t>(kProcesses * kWrites));
}
