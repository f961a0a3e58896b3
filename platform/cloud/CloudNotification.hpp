#pragma once
// A remote notification of a cloud database, read from (and written to) a push's user info.
#include <map>
#include <optional>
#include <string>

namespace cloud {

struct CloudNotification {
    static constexpr const char* subscriptionIDKey = "ck.sid";
    static constexpr const char* zoneNameKey = "ck.zone";

    std::optional<std::string> subscriptionID;
    std::optional<std::string> zoneName;

    // None when the user info is not a cloud database's notification.
    static std::optional<CloudNotification> fromUserInfo(const std::map<std::string, std::string>& userInfo) {
        auto id = userInfo.find(subscriptionIDKey);
        if (id == userInfo.end()) return std::nullopt;
        CloudNotification n;
        n.subscriptionID = id->second;
        if (auto zone = userInfo.find(zoneNameKey); zone != userInfo.end()) n.zoneName = zone->second;
        return n;
    }

    std::map<std::string, std::string> userInfo() const {
        std::map<std::string, std::string> info;
        if (subscriptionID) info[subscriptionIDKey] = *subscriptionID;
        if (zoneName) info[zoneNameKey] = *zoneName;
        return info;
    }
};

} // namespace cloud
