#pragma once
// The store of saved conversions: every read and write of `QuondelTapeItem` records goes through
// it. Records live in one SQLite file in the app-group container; removal only marks them
// (`isDeleted`) and every query skips marked records. After every committed change, whoever made
// it through a connection of this process (the store, a synchronisation engine on its thread), and
// once when a store is first opened, "realmDataBaseChanged" is posted on the main queue in a
// later turn, without sender or user info. A store that watches other processes
// (`watchOtherProcesses`, the user's store) posts it too for their commits (a second window of
// the app): it looks at the file's shared index twice a second while the app is active, so the
// first look after the app becomes active finds what was committed meanwhile.
//
// Threads: a store is used on the main thread only; other threads open their own connection
// to `file()` with `QuondelTapeItemTable::schema()`.
//
// Failures: every write is one transaction that commits whole or leaves the records as they were;
// a failed write returns its error, prints one console line and never stops the process. A store
// that cannot be opened answers empty reads and refuses writes.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bookmarks/QuondelSearchIndexer.hpp"
#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/database/Database.hpp"
#include "platform/database/DatabaseError.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/RunLoop.hpp"

class QuondelDBManager : public std::enable_shared_from_this<QuondelDBManager> {
  public:
    using Outcome = foundation::Result<foundation::Unit, database::DatabaseError>;
    using Opened = foundation::Result<std::shared_ptr<QuondelDBManager>, database::DatabaseError>;

    static constexpr const char* changeNotification = "realmDataBaseChanged";

    // The user's store, opened on first use; tests install another with
    // `foundation::Shared<QuondelDBManager>::Override`.
    static QuondelDBManager& shared();
    static std::shared_ptr<QuondelDBManager> makeShared();
    // <app-group container>/Library/Application Support/default.sqlite
    static std::filesystem::path defaultFile();

    // The store in `file`, created when missing.
    static Opened open(const std::filesystem::path& file);
    // A new empty store in a private temporary folder that goes with the manager: the only kind
    // that `seedDemoItems` fills, so demonstrations never touch the user's records.
    static Opened openThrowAway();

    ~QuondelDBManager();
    QuondelDBManager(const QuondelDBManager&) = delete;
    QuondelDBManager& operator=(const QuondelDBManager&) = delete;

    bool isOpen() const { return database_ != nullptr; }

    // Announces the commits of other processes found every `interval` seconds while the
    // application is active (main thread).
    void watchOtherProcesses(double interval = 0.5);
    // One look: posts the change notification when another process committed since the last.
    void lookForOtherProcessesCommits();
    const std::filesystem::path& file() const { return file_; }

    // Live records in insertion order.
    std::vector<QuondelTapeItem> fetchAllItems() const;
    // Live records by day key (`BookmarkDayFormatter`), each day newest first, equal dates in
    // insertion order.
    std::map<std::string, std::vector<QuondelTapeItem>> itemsByDay() const;
    // The records of these uuids, marked ones included, in insertion order.
    std::vector<QuondelTapeItem> fetchItems(const std::vector<std::string>& uuids) const;
    // The newest live record; of equal dates the first inserted.
    std::optional<QuondelTapeItem> latestItem() const;

    // Stores a new record; fails, storing nothing, when its uuid is stored already.
    Outcome add(const QuondelTapeItem& item);
    // Stores the record, or gives the stored record of its uuid every property of it (the record
    // keeps its place in insertion order).
    Outcome addOrUpdate(const QuondelTapeItem& item);
    // Stores the records in one transaction, skipping those whose uuid is stored already (or came
    // earlier in the list); answers how many were stored. Nothing is stored when the write fails.
    foundation::Result<std::size_t, database::DatabaseError>
    addNewItems(const std::vector<QuondelTapeItem>& items);
    // Rewrites the record of `uuid` with the given values, the rest kept, `modified_date` now;
    // nothing is written when no record has the uuid.
    Outcome updateItem(const std::string& uuid, std::optional<std::string> title = std::nullopt,
                       std::optional<std::string> inputCurrency = std::nullopt,
                       std::optional<std::string> outputCurrency = std::nullopt,
                       std::optional<double> inputValue = std::nullopt,
                       std::optional<bool> isPrivate = std::nullopt,
                       std::optional<bool> isDeleted = std::nullopt);
    // Mark records removed; nothing else of them changes.
    Outcome softDeleteItems(const std::vector<std::string>& uuids);
    Outcome softDeleteNonPrivateItems();
    Outcome softDeleteAll();

    // Rebuilds the app's search-index entries from the titled, non-private live records. Returns
    // at once; the index works on its own queue. From the first rebuild on, every change the store
    // announces updates the entries of the records it touched (QuondelSearchIndexer).
    void indexSpotlight();
    // Replaces every record by the demonstration set (screenshot mode). Refused on any store but
    // one made by `openThrowAway`.
    Outcome seedDemoItems();

  private:
    enum class Kind { user, throwAway };
    QuondelDBManager(std::filesystem::path file, std::shared_ptr<database::Database> database, Kind kind);
    static Opened start(std::filesystem::path file, Kind kind);
    void startObserving();
    // Announces a change of the records and lets the search entries follow.
    void recordsChanged();
    // The records a query answers.
    std::vector<QuondelTapeItem> select(std::string_view sql, const std::string* parameter) const;
    Outcome write(const char* what, const std::function<Outcome(database::Database&)>& body);
    Outcome save(database::Database& db, const QuondelTapeItem& item, bool replace);
    Outcome writeStatement(const char* what, std::string_view sql, const std::string* parameter);

    std::filesystem::path file_;
    std::shared_ptr<database::Database> database_;
    Kind kind_;
    foundation::ObservationToken bag_;
    std::optional<foundation::TimerId> otherProcessesTimer_;
    std::shared_ptr<QuondelSearchIndexer> searchIndexer_; // made by the first rebuild
};
