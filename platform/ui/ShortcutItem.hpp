#pragma once
// A home-screen quick action of the app.
#include <map>
#include <string>

namespace ui {

struct ShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::string localizedSubtitle;
    std::string iconSymbolName;
    std::map<std::string, std::string> userInfo;
    bool operator==(const ShortcutItem&) const = default;
};

} // namespace ui
