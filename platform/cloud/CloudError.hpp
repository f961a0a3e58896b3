#pragma once
// Why a cloud database operation failed. An operation that fails changes nothing.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cloud {

struct CloudError {
    enum class Code {
        serverBusy,         // try again later (after `retryAfter` when given)
        networkUnavailable, // the database cannot be reached
        zoneNotFound,       // the zone does not exist (yet, or any more)
        invalidArguments,   // the request itself is wrong; trying again does not help
        storageFailure,     // the database could not store or read
        partialFailure,     // some records of a batch cannot be saved (`failedRecords`)
        zoneUnreadable,     // the zone is there but cannot be read: nothing is read from or written to it
    };
    // One record of a batch that cannot be saved now, and why.
    struct RecordFailure {
        std::string recordName;
        Code code = Code::storageFailure;
        std::string message;

        bool operator==(const RecordFailure&) const = default;
    };

    CloudError() = default;
    CloudError(Code code, std::string message, std::optional<double> retryAfter = std::nullopt,
               std::vector<RecordFailure> failedRecords = {})
        : code(code), message(std::move(message)), retryAfter(retryAfter),
          failedRecords(std::move(failedRecords)) {}

    Code code = Code::storageFailure;
    std::string message;
    // Seconds the caller should wait before trying again.
    std::optional<double> retryAfter;
    // With `partialFailure`: the records that stopped the batch. The batch without them can be
    // sent again at once.
    std::vector<RecordFailure> failedRecords;

    // Worth trying again, unchanged, later.
    bool isTransient() const {
        return code == Code::serverBusy || code == Code::networkUnavailable || code == Code::storageFailure ||
               code == Code::partialFailure;
    }
    static const char* name(Code code);
};

inline const char* CloudError::name(Code code) {
    switch (code) {
    case Code::serverBusy:
        return "serverBusy";
    case Code::networkUnavailable:
        return "networkUnavailable";
    case Code::zoneNotFound:
        return "zoneNotFound";
    case Code::invalidArguments:
        return "invalidArguments";
    case Code::storageFailure:
        return "storageFailure";
    case Code::partialFailure:
        return "partialFailure";
    case Code::zoneUnreadable:
        return "zoneUnreadable";
    }
    return "unknown";
}

} // namespace cloud
