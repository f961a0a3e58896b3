#pragma once
// The saved conversions as the synchronisation engine sees them: each record of the store is the
// cloud record named by its uuid, of type "QuondelTapeItem" in the zone "QuondelTapeItemsZone".
// The engine calls in on its own thread, where this object opens its own connection to the store's
// file, so its commits reach the store's observers ("realmDataBaseChanged") like any other.
//
// Incoming records take their uuid from the record name (never from a field) and only the 14
// known fields are read; a field of the wrong kind leaves the property as it is. A record is a
// saved conversion only with both currency codes and a finite amount and rate: any other is
// unknown, as an unreadable file is (not stored, left as it is). A record with another number
// that is not finite, or one the table refuses, is not stored and is answered as refused; the
// others of the batch are stored.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/SyncedType.hpp"
#include "platform/database/ChangeHub.hpp"
#include "platform/database/Database.hpp"

class QuondelTapeItemSyncedType final : public cloud::SyncedType {
  public:
    static constexpr const char* zoneName = "QuondelTapeItemsZone";

    explicit QuondelTapeItemSyncedType(std::filesystem::path storeFile);

    std::string recordType() const override;
    cloud::RecordZoneID zoneID() const override;
    bool isReadable(const foundation::PropertyDictionary& fields) const override;
    foundation::Result<std::vector<LocalRecord>, std::string> localRecords() override;
    ApplyOutcome apply(const std::vector<RemoteWrite>& writes,
                       const std::vector<std::string>& removals) override;
    Outcome purge(const std::vector<std::string>& recordNames) override;
    [[nodiscard]] foundation::ObservationToken observeLocalChanges(std::function<void()> callback) override;

  private:
    // The engine thread's connection, opened on first use.
    database::Database* connection(std::string& error);

    std::filesystem::path storeFile_;
    // Held so that the file's hub, and the engine's subscription to it, outlive every connection.
    std::shared_ptr<database::ChangeHub> hub_;
    std::mutex mutex_; // the connection: one caller at a time
    std::shared_ptr<database::Database> database_;
};
