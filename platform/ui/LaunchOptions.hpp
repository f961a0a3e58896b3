#pragma once
// What the system hands the app at launch: a URL, a shortcut item, a continued activity.
#include <optional>
#include <string>

#include "platform/ui/ShortcutItem.hpp"
#include "platform/ui/UserActivity.hpp"

namespace ui {

struct LaunchOptions {
    std::optional<std::string> url;
    std::optional<ShortcutItem> shortcutItem;
    std::optional<UserActivity> userActivity;
    bool remoteNotification = false;
};

} // namespace ui
