#pragma once
// What the layout sweep shares: the looks it explores at (a device, its window turned or not, and
// the theme) and the faults it reports, one line each: "look | theme | state | fault".
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Geometry.hpp"

namespace sweep {

struct Look {
    // Names the look in test names and fault lines.
    const char* name;
    const char* device;
    // The window's size when it is not the device's upright screen.
    std::optional<ui::Size> window;
    bool light;
};

inline void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name << (look.light ? " light" : " dark");
}

inline auto looks() {
    return ::testing::Values(
        Look{"SmallPhone", "iPhone SE (1st generation)", {}, false},
        Look{"SmallPhone", "iPhone SE (1st generation)", {}, true}, Look{"iPhone14", "iPhone 14", {}, false},
        Look{"iPhone14", "iPhone 14", {}, true}, Look{"Pad", "iPad Pro (12.9-inch)", {}, false},
        Look{"Pad", "iPad Pro (12.9-inch)", {}, true},
        Look{"PadTurned", "iPad Pro (12.9-inch)", ui::Size{1366, 1024}, false},
        Look{"PadTurned", "iPad Pro (12.9-inch)", ui::Size{1366, 1024}, true});
}

inline std::string lookName(const ::testing::TestParamInfo<Look>& info) {
    return std::string(info.param.name) + (info.param.light ? "_light" : "_dark");
}

// The fault line.
inline std::string report(const Look& look, const std::string& where, const std::string& state,
                          const std::string& fault) {
    const std::string place = std::string(look.name) + (look.light ? " | light | " : " | dark | ") + where +
                              (state.empty() ? "first state" : state);
    return place + " | " + fault;
}

} // namespace sweep
