#pragma once
// Why a cloud database operation failed. An operation that fails changes nothing.
#include <optional>
#include <string>

namespace cloud {

struct CloudError {
    enum class Code {
        serverBusy,         // try again later (after `retryAfter` when given)
        networkUnavailable, // the database cannot be reached
        zoneNotFound,       // the zone does not exist (yet, or any more)
        invalidArguments,   // the request itself is wrong; trying again does not help
        storageFailure,     // the database could not store or read
    };

    Code code = Code::storageFailure;
    std::string message;
    // Seconds the caller should wait before trying again.
    std::optional<double> retryAfter;

    // Worth trying again, unchanged, later.
    bool isTransient() const {
        return code == Code::serverBusy || code == Code::networkUnavailable || code == Code::storageFailure;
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
    }
    return "unknown";
}

} // namespace cloud
