#pragma once
// How the synchronisation engine reaches the local rows of one synchronised type. Every
// operation but `observeLocalChanges` is called on the engine's thread, which opens its own
// connection to the rows there.
#include <functional>
#include <string>
#include <vector>

#include "platform/cloud/RecordZoneID.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/Result.hpp"

namespace cloud {

class SyncedType {
  public:
    using Outcome = foundation::Result<foundation::Unit, std::string>;

    struct LocalRecord {
        std::string recordName;
        // The cloud record's fields of the row.
        foundation::PropertyDictionary fields;
        // Marked removed: its cloud record is deleted, then the row itself.
        bool isDeleted = false;
    };
    // Fields of a cloud record to write into the row of `recordName` (made when missing). A field
    // whose row value is no longer `expected` was changed meanwhile and is left alone.
    struct RemoteWrite {
        std::string recordName;
        foundation::PropertyDictionary fields;
        foundation::PropertyDictionary expected;
    };

    // A fetched record the rows cannot take (a number that is not finite, a value the store
    // refuses), and why.
    struct Refusal {
        std::string recordName;
        std::string reason;
    };
    using ApplyOutcome = foundation::Result<std::vector<Refusal>, std::string>;

    virtual ~SyncedType() = default;

    virtual std::string recordType() const = 0;
    virtual RecordZoneID zoneID() const = 0;
    // Whether a fetched record's fields make a row at all. One that does not (its identifying
    // fields missing or of the wrong kind) is unknown, as a file that cannot be read is: not
    // stored, its row and bookkeeping left as they are until a readable version comes.
    virtual bool isReadable(const foundation::PropertyDictionary& fields) const {
        (void)fields;
        return true;
    }

    // Every row, marked ones included.
    virtual foundation::Result<std::vector<LocalRecord>, std::string> localRecords() = 0;
    // In one transaction: the writes the rows can take, and the rows of `removals` removed
    // outright. A write the rows cannot take is left out, its row untouched, and answered; the
    // others go through. A failure stores nothing.
    virtual ApplyOutcome apply(const std::vector<RemoteWrite>& writes,
                               const std::vector<std::string>& removals) = 0;
    // Removes the rows of `recordNames` outright, each only while it is still marked removed.
    virtual Outcome purge(const std::vector<std::string>& recordNames) = 0;
    // `callback` runs (on any thread) after rows may have changed.
    [[nodiscard]] virtual foundation::ObservationToken
    observeLocalChanges(std::function<void()> callback) = 0;
};

} // namespace cloud
