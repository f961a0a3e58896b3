/*
 * A plain value type: the defaulted comparison covers every field, so a changed userInfo entry
 * makes two activities differ.
 */
#pragma once
// A handed-off activity.
#include <map>
#include <optional>
#include <string>

namespace ui {

struct UserActivity {
    std::string activityType;
    std::string title;
    std::map<std::string, std::string> userInfo;
    std::optional<std::string> webpageURL;
    bool isEligibleForHandoff = true;
    bool operator==(const UserActivity&) const = default;
};

} // namespace ui
