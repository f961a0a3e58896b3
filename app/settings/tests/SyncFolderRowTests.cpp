// The sync folder under the cloud-sync switch, driven through the window: turning sync on without
// a folder asks for one, the field moves the sync to another folder, a folder that cannot be used
// says why, and the environment's folder cannot be changed.
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "app/bookmarks/QuondelCloudKitSyncer.hpp"
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/KTiCloudKVManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "app/settings/tests/support/SettingsTestSupport.hpp"
#include "platform/cloud/CloudAccount.hpp"
#include "platform/cloud/FolderCloudDatabase.hpp"
#include "platform/cloud/RecordFile.hpp"
#include "platform/foundation/CloudKeyValueStore.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Host.hpp"

using settings_testing::SettingsTest;

namespace {

// Runs the More Options screen with a real syncer over temporary stores, while the cloud account
// and the key-value store are fakes. The order of the members matters: the environment and the
// overrides are in place before the syncer and the screen are made, and they are taken down in
// reverse.
class SyncFolder : public SettingsTest {
  protected:
    // Clears the variable for the length of the test, so that a value set on the machine running
    // it does not take the place of the folder a test chooses.
    varnel_testing::ScopedEnv noOverride{"VARNEL_SYNC_FOLDER", std::nullopt};
    varnel_testing::TempDir data;
    std::shared_ptr<cloud::FakeCloudAccount> account = std::make_shared<cloud::FakeCloudAccount>();
    foundation::Shared<cloud::CloudAccount>::Override scopedAccount{account};
    std::shared_ptr<foundation::FakeCloudKeyValueStore> keyValues =
        std::make_shared<foundation::FakeCloudKeyValueStore>();
    // Built over the same defaults the tests write to, with the fake store on the cloud side.
    foundation::Shared<KTiCloudKVManager>::Override mirror{std::make_shared<KTiCloudKVManager>(
        settings->standardDefaultsHandle(), settings->appGroupDefaultsHandle(), keyValues)};
    // The syncer's factory below refers to this object, so it is declared first and destroyed
    // after the fixture lets go of the syncer.
    cloud::RemoteNotifications pushes;
    // The app's syncer over a store of the test's, its cloud in whatever folder is chosen.
    std::shared_ptr<QuondelCloudKitSyncer> syncer =
        std::make_shared<QuondelCloudKitSyncer>(QuondelCloudKitSyncer::Configuration{
            data.path() / "store.sqlite", data.path() / "state.sqlite", [this] {
                // The folder is looked up each time a database is made, not when the fixture is
                // built, so a folder chosen in the middle of a test is the one used.
                return std::make_shared<cloud::FolderCloudDatabase>(
                    foundation::paths::syncFolder(), QuondelCloudKitSyncer::containerIdentifier, "A", pushes);
            }});
    foundation::Shared<QuondelCloudKitSyncer>::Override scopedSyncer{syncer};
    std::shared_ptr<MoreOptionVC> vc = std::make_shared<MoreOptionVC>();

    // Switches sync off and tells the syncer while `pushes`, the temporary folders and the
    // overrides still exist, as members are destroyed only after this body. The main loop then
    // runs dry, so queued work does not outlive what it refers to.
    ~SyncFolder() override {
        settings->appGroupDefaults().setBool(false, "isiCloudSyncEnabled");
        syncer->setupSync(pushes);
        foundation::RunLoop::main().runUntilIdle();
    }
    // Opens the screen and scrolls to its end, which brings the sync rows into view for taps by
    // identifier. The lower bound of 0 covers content shorter than the view: a height of 900 in
    // bounds of 600 gives an offset of 300, and a height of 400 gives 0 instead of -200.
    void showSyncRows() {
        open(vc);
        auto scroll = vc->scrollView();
        scroll->setContentOffset(
            {0, std::max(0.0, scroll->contentSize().height - scroll->bounds().height())});
        settle();
    }
    // The keys go to the window and from there to whatever has the focus, so a field must be
    // tapped or an alert be open first. A name in braces, such as {return}, stands for one key.
    void type(const std::string& keys) {
        for (const auto& key : ui::parseKeys(keys))
            window->sendKey(key);
        settle();
    }
    // Lets the engine and the account answer, then the main loop show it.
    void letSyncWork() {
        // The main loop, the account and the engine hand work to one another, so an answer from
        // one can queue work for the next and a single wait would stop too early. The engine is
        // fetched anew in each round because it is absent while sync is off and may be made along
        // the way.
        for (int i = 0; i < 4; ++i) {
            settle();
            account->waitUntilIdle();
            drain();
            if (auto engine = syncer->syncEngine()) engine->waitUntilIdle();
        }
        settle();
    }
    // Null both when nothing is presented and when what is presented is not an alert, so tests use
    // it to check for presence as well as content.
    std::shared_ptr<ui::AlertController> alert() {
        return std::dynamic_pointer_cast<ui::AlertController>(presentedOver(*vc));
    }
    std::string status() { return vc->syncFolderRow()->statusLabel()->text(); }
    // The keys that erase `text` typed before.
    static std::string erase(const std::string& text) {
        // Makes one backspace per byte, which matches one per character for ASCII text, and counts
        // on the cursor being at the end. For "abc" it returns three backspaces.
        std::string keys;
        for (std::size_t i = 0; i < text.size(); ++i)
            keys += "{backspace}";
        return keys;
    }
    // The layout inside a sync folder is the container identifier, then the zone name, then the
    // files of that zone.
    static std::filesystem::path zoneFolder(const std::filesystem::path& folder) {
        return folder / QuondelCloudKitSyncer::containerIdentifier / "QuondelTapeItemsZone";
    }
    // Each saved item has a file of its own, named by its uuid, so a test can look for one item
    // without reading the others.
    static std::filesystem::path recordFile(const std::filesystem::path& folder, const std::string& uuid) {
        return zoneFolder(folder) / (uuid + ".json");
    }
    // A saved conversion as the app makes one.
    static QuondelTapeItem conversion() {
        // Both currencies and both numbers are filled in, so a record made from the item can be
        // read back as a conversion. The uuid is left to the item, and two calls give two items
        // with separate files.
        QuondelTapeItem item;
        item.inputCurrency = "USD";
        item.outputCurrency = "EUR";
        item.inputValue = 12;
        item.conversionRate = 0.9;
        return item;
    }
    // Sync turned on over `folder`, the rows in view and the first pass done.
    void syncThrough(const std::filesystem::path& folder) {
        // The folder and the switch are stored before setupSync is called, because that call acts
        // on the settings as they stand. A failed assertion returns from this helper alone, not
        // from the test that called it.
        ASSERT_TRUE(foundation::paths::chooseSyncFolder(folder.string()));
        settings->appGroupDefaults().setBool(true, "isiCloudSyncEnabled");
        syncer->setupSync(pushes);
        showSyncRows();
        letSyncWork();
    }
};

} // namespace

TEST_F(SyncFolder, TurningSyncOnWithoutAFolderAsksForOneAndSyncsThroughIt) {
    showSyncRows();
    EXPECT_EQ(vc->syncFolderRow()->folderField()->text(), "");
    EXPECT_EQ(status(), "The folder your sync tool keeps in step between your computers.");

    // Without a folder the tap only raises the question: the switch goes back to off and the
    // preference stays false until the alert is answered.
    ASSERT_TRUE(window->tapAccessibilityIdentifier("iCloudSyncSwitch"));
    settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "Choose a Sync Folder");
    EXPECT_FALSE(UserDefaultsManager::isiCloudSyncEnabled());
    EXPECT_FALSE(vc->iCloudSyncSwitch()->isOn());

    const auto folder = home.path() / "Sync" / "Varnel";
    // No field is tapped first, as the open alert takes the keys. The test does not create this
    // folder beforehand.
    type(folder.string());
    ASSERT_TRUE(window->tapAccessibilityIdentifier("alertAction0")); // "Use Folder"
    letSyncWork();
    EXPECT_TRUE(UserDefaultsManager::isiCloudSyncEnabled());
    EXPECT_TRUE(vc->iCloudSyncSwitch()->isOn());
    EXPECT_EQ(vc->syncFolderRow()->folderField()->text(), folder.string());
    EXPECT_EQ(status(), "Up to date.");

    // A saved conversion goes to the chosen folder.
    auto store = QuondelDBManager::open(data.path() / "store.sqlite").value();
    QuondelTapeItem item;
    item.title = "rent";
    // The item is added through a store opened by the test on the syncer's own file. The syncer
    // has to notice the addition and write the record without being asked.
    ASSERT_TRUE(store->add(item));
    letSyncWork();
    EXPECT_TRUE(std::filesystem::exists(recordFile(folder, item.uuid)));
}

TEST_F(SyncFolder, CancellingTheQuestionLeavesSyncOff) {
    showSyncRows();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("iCloudSyncSwitch"));
    settle();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("alertAction1")); // "Cancel"
    letSyncWork();
    EXPECT_FALSE(UserDefaultsManager::isiCloudSyncEnabled());
    EXPECT_FALSE(vc->iCloudSyncSwitch()->isOn());
    // Beyond the switch being off, no engine was started and no folder was stored, so the next tap
    // would ask the same question again.
    EXPECT_FALSE(syncer->syncEngine());
    EXPECT_FALSE(foundation::paths::chosenSyncFolder());
}

TEST_F(SyncFolder, TheFieldMovesTheSyncToAnotherFolderAndSaysWhyOneCannotBeUsed) {
    const auto first = home.path() / "first";
    ASSERT_TRUE(foundation::paths::chooseSyncFolder(first.string()));
    settings->appGroupDefaults().setBool(true, "isiCloudSyncEnabled");
    syncer->setupSync(pushes);
    auto store = QuondelDBManager::open(data.path() / "store.sqlite").value();
    QuondelTapeItem item;
    ASSERT_TRUE(store->add(item));
    showSyncRows();
    letSyncWork();
    // The move below means something only if the item has already reached the first folder, so the
    // test stops here if it has not.
    ASSERT_TRUE(std::filesystem::exists(recordFile(first, item.uuid)));
    EXPECT_EQ(vc->syncFolderRow()->folderField()->text(), first.string());

    // A folder the user cannot write: refused, with the reason, and the sync stays where it was.
    ASSERT_TRUE(window->tapAccessibilityIdentifier("syncFolderField"));
    // The field still holds the first path, so that is erased before the new text, and {return}
    // commits the entry. The typed path has no leading slash, which is what the message is about.
    type(erase(first.string()) + "relative/folder{return}");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "Type the whole path of the folder, starting with /.");
    // The alert lies over the screen and has to be gone before the field can be tapped again.
    alert()->dismiss(false);
    settle();
    EXPECT_EQ(foundation::paths::chosenSyncFolder(), first);

    // Another folder: the records go there too.
    const auto second = home.path() / "second";
    ASSERT_TRUE(window->tapAccessibilityIdentifier("syncFolderField"));
    // Erases whatever the field shows at this point, so the test does not depend on what the
    // refusal left in it.
    type(erase(vc->syncFolderRow()->folderField()->text()) + second.string() + "{return}");
    letSyncWork();
    EXPECT_EQ(foundation::paths::chosenSyncFolder(), second);
    EXPECT_EQ(vc->syncFolderRow()->folderField()->text(), second.string());
    // The item was added before the move and has not changed since, so its file here shows that a
    // new folder receives the existing records and not just later ones.
    EXPECT_TRUE(std::filesystem::exists(recordFile(second, item.uuid)));
}

TEST_F(SyncFolder, TheEnvironmentsFolderCannotBeChangedHere) {
    // Set before the screen opens, and ended before the fixture is torn down, so it lies within
    // the span in which the fixture keeps the variable cleared.
    varnel_testing::ScopedEnv forced{"VARNEL_SYNC_FOLDER", (home.path() / "forced").string()};
    showSyncRows();
    EXPECT_EQ(vc->syncFolderRow()->folderField()->text(), (home.path() / "forced").string());
    EXPECT_FALSE(vc->syncFolderRow()->folderField()->isEnabled());
    // The line tells two things: where the folder comes from, and that sync is off, since this
    // test never turns it on.
    EXPECT_EQ(status(), "Set by VARNEL_SYNC_FOLDER. Sync is off.");
}

TEST_F(SyncFolder, TheStatusLineCountsTheFilesThatCannotBeRead) {
    const auto folder = home.path() / "Sync";
    ASSERT_TRUE(foundation::paths::chooseSyncFolder(folder.string()));
    settings->appGroupDefaults().setBool(true, "isiCloudSyncEnabled");
    syncer->setupSync(pushes);
    auto store = QuondelDBManager::open(data.path() / "store.sqlite").value();
    QuondelTapeItem first = conversion(), second = conversion();
    ASSERT_TRUE(store->add(first));
    ASSERT_TRUE(store->add(second));
    showSyncRows();
    letSyncWork();
    ASSERT_EQ(status(), "Up to date.");

    // The sync tool leaves both files half-written; the app starts again over them.
    std::string whole;
    for (const auto* item : {&first, &second}) {
        auto text = foundation::files::read(recordFile(folder, item->uuid));
        ASSERT_TRUE(text);
        // Overwritten on each pass, so after the loop it holds the full text of `second`, which is
        // the file mended further down.
        whole = text.value();
        // Keeps the first half of the text: 300 bytes become 150, and the JSON ends before its
        // closing brace.
        ASSERT_TRUE(foundation::files::writeAtomically(recordFile(folder, item->uuid),
                                                       whole.substr(0, whole.size() / 2)));
    }
    // Sync goes off and on with a setupSync after each change. The first call ends the running
    // engine and the second starts another, which has to read the damaged files afresh.
    settings->appGroupDefaults().setBool(false, "isiCloudSyncEnabled");
    syncer->setupSync(pushes);
    settings->appGroupDefaults().setBool(true, "isiCloudSyncEnabled");
    syncer->setupSync(pushes);
    letSyncWork();
    EXPECT_EQ(status(), "2 files in the sync folder cannot be read. They are left as they are.");
    // The files are present but unreadable, which must not be treated like files that were
    // removed; otherwise both items would vanish from the store.
    EXPECT_EQ(store->fetchAllItems().size(), 2u) << "neither record is taken for deleted";

    // One is finished: the line counts the other alone.
    ASSERT_TRUE(foundation::files::writeAtomically(recordFile(folder, second.uuid), whole));
    // The file was changed behind the app's back, so a pass is requested explicitly. With one file
    // left unread, the message also changes to its singular wording.
    syncer->syncEngine()->syncNow();
    letSyncWork();
    EXPECT_EQ(status(), "1 file in the sync folder cannot be read. It is left as it is.");
}

TEST_F(SyncFolder, AFolderInTheHomeIsTypedAndShownFromTheTilde) {
    // The tilde follows HOME, so pointing it at the test's directory makes "~/Sync/Varnel" and the
    // full path under `home` the same folder. The field is empty at first, so nothing has to be
    // erased.
    varnel_testing::ScopedEnv userHome{"HOME", home.path().string()};
    showSyncRows();
    ASSERT_TRUE(window->tapAccessibilityIdentifier("syncFolderField"));
    type("~/Sync/Varnel{return}");
    EXPECT_EQ(foundation::paths::chosenSyncFolder(), home.path() / "Sync" / "Varnel");
    // Choosing the folder also creates it, parents included, as the test made neither Sync nor
    // Varnel.
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "Sync" / "Varnel"));
    EXPECT_EQ(vc->syncFolderRow()->folderField()->text(), "~/Sync/Varnel");
    EXPECT_FALSE(alert());
}

// Another computer's record whose fields all have the wrong kinds is no saved conversion: it is
// unknown, as a file that cannot be read, so it is neither stored nor changed.
TEST_F(SyncFolder, ARecordWithoutCurrenciesOrNumbersIsUnknownAndLeftAsItIs) {
    const auto folder = home.path() / "Sync";
    syncThrough(folder);
    ASSERT_EQ(status(), "Up to date.");
    auto store = QuondelDBManager::open(data.path() / "store.sqlite").value();
    // Serves as both the record's name and the file's name. The readable version below uses it
    // again and so replaces this file instead of adding a second one.
    const std::string name = "ABCDEF01-0000-4000-8000-000000000002";
    cloud::RecordFile hostile("QuondelTapeItem", name);
    // Each value fails in its own way: an integer title, a fractional number as a currency, a
    // string that is no currency code, a word as the amount and a boolean as the rate.
    hostile.write(cloud::CloudRecord{"QuondelTapeItem",
                                     {name, {"QuondelTapeItemsZone"}},
                                     {{"title", foundation::PropertyValue(std::int64_t{5})},
                                      {"inputCurrency", foundation::PropertyValue(1.5)},
                                      {"outputCurrency", foundation::PropertyValue(std::string("../x"))},
                                      {"inputValue", foundation::PropertyValue(std::string("lots"))},
                                      {"conversionRate", foundation::PropertyValue(true)}}},
                  800000000, "C");
    const std::string text = hostile.serialize();
    ASSERT_TRUE(foundation::files::writeAtomically(recordFile(folder, name), text));
    syncer->syncEngine()->syncNow();
    letSyncWork();
    EXPECT_TRUE(store->fetchAllItems().empty()) << "no blank saved conversion";
    EXPECT_EQ(status(), "1 file in the sync folder cannot be read. It is left as it is.");
    // Compared with the exact text put there, so even a rewrite with the same fields in another
    // layout would fail.
    EXPECT_EQ(foundation::files::read(recordFile(folder, name)).value(), text);

    // A readable version from that computer arrives as any other.
    const auto fixed = conversion();
    cloud::RecordFile good("QuondelTapeItem", name);
    cloud::CloudRecord record{"QuondelTapeItem", {name, {"QuondelTapeItemsZone"}}, {}};
    // Takes the fields as the app itself produces them for a saved item, which gives every value
    // the kind the reader expects.
    for (auto& [key, value] : fixed.recordFields())
        record.fields.insert_or_assign(key, value);
    good.write(record, 800000001, "C");
    ASSERT_TRUE(foundation::files::writeAtomically(recordFile(folder, name), good.serialize()));
    syncer->syncEngine()->syncNow();
    letSyncWork();
    // Stops the test when the list is empty, because calling front() on an empty vector is
    // undefined.
    ASSERT_EQ(store->fetchAllItems().size(), 1u);
    EXPECT_EQ(store->fetchAllItems().front().inputCurrency, "USD");
    EXPECT_EQ(status(), "Up to date.");
}

// A zone file that cannot be read may still be the zone the other computers know: the folder is
// reported unusable and nothing is written over it.
TEST_F(SyncFolder, AZoneFileThatCannotBeReadLeavesTheFolderUnusedAndSaysSo) {
    const auto folder = home.path() / "Sync";
    const auto zoneFile = zoneFolder(folder) / ".zone.json";
    // The directory has to exist first, since mkfifo creates the last path element alone.
    ASSERT_TRUE(foundation::paths::ensureDirectory(zoneFolder(folder)));
    // A named pipe is present under the right name but is not a regular file. The mode lets its
    // owner read it, so permissions are not the obstacle. An ordinary blocking open for reading
    // would wait for a writer, so code that simply opened it would hang.
    ASSERT_EQ(::mkfifo(zoneFile.c_str(), 0600), 0);
    auto store = QuondelDBManager::open(data.path() / "store.sqlite").value();
    const auto item = conversion();
    // Added before sync starts, so there is something waiting to be uploaded. Without it, the
    // missing record file below would prove nothing.
    ASSERT_TRUE(store->add(item));
    syncThrough(folder);
    EXPECT_EQ(status(), "The folder's .zone.json cannot be read, so sync leaves the folder alone.");
    struct stat info {};
    // lstat describes the entry itself without opening it or following a link, so the check
    // neither blocks on the pipe nor mistakes a replacement for it.
    ASSERT_EQ(::lstat(zoneFile.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the zone file is left in its place";
    EXPECT_FALSE(std::filesystem::exists(recordFile(folder, item.uuid)));
    // The iterator leaves out "." and ".." but includes names that begin with a dot. The single
    // entry is therefore .zone.json, with no record or temporary file next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(zoneFolder(folder)),
                            std::filesystem::directory_iterator()),
              1)
        << "nothing of ours is put beside it";
}
