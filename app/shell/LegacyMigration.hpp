#pragma once
// Moves the data of the app's earlier version over, once: old settings keys of the app-group
// suite into the current settings, and old saved conversions ("Bookmark" in the suite, "tapeItem"
// in the standard store) into the store. Each old key guards its own step: a step acts only when
// its key holds a value of the expected form and removes the key afterwards, so a second launch
// finds nothing to do; a key of another form stays and is looked at again next launch.
//
// A key's records are written in one transaction and the key is removed only after it committed;
// the records of old bookmarks have identifiers derived from their content, and records already
// stored are skipped, so a run cut off between the write and the removal repeats without
// duplicates. Entries that cannot be read are kept under a backup key ("Bookmark.unmigrated",
// "tapeItem.unmigrated", same store as their key) instead of being dropped.
//
// Main thread only (the store is used there).
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"

class LegacyMigration {
  public:
    static constexpr const char* bookmarkBackupKey = "Bookmark.unmigrated";
    static constexpr const char* tapeItemBackupKey = "tapeItem.unmigrated";

    LegacyMigration(UserDefaultsManager& settings, QuondelDBManager& store)
        : settings_(settings), store_(store) {}

    // "Bookmark" and the nine old settings keys; the home screen runs it in every viewDidLoad,
    // before the converter is embedded.
    void migrateLegacyData();
    // "tapeItem"; the home screen runs it at the start of every viewDidAppear.
    void migrateLegacyTapeItems();

  private:
    void migrateBookmarks();
    void migrateSettings();
    // Adds `entries` to the list under `key` of `store`, leaving out those it holds already.
    static void keepUnreadable(foundation::Defaults& store, const char* key,
                               const foundation::PropertyList& entries);

    UserDefaultsManager& settings_;
    QuondelDBManager& store_;
};

// Over the shared settings and store: what HomeVC calls.
void migrateLegacyData();
void migrateLegacyTapeItems();
