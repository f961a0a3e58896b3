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
    return ::testing::Values(Look{"SmallPhone", "iPhone SE (1st generation)", {}, false},
                             Look{"SmallPhone", "iPhone SE (1st generation)", {}, true},
                             Look{"iPhone14", "iPhone 14", {}, false}, Look{"iPhone14", "iPhone 14", {}, true},
                             Look{"Pad", "iPad Pro (12.9-inch)", {}, false},
                             Look{"Pad", "iPad Pro (12.9-inch)", {}, true},
                             Look{"PadTurned", "iPad Pro (12.9-inch)", ui::Size{1366, 1024}, false},
                             Look{"PadTurned", "iPad Pro (12.9-inch)", ui::Size{1366, 1024}, true});
}

inline std::string lookName(const ::testing::TestParamInfo<Look>& info) {
    return std::string(info.param.name) + (info.param.light ? "_light" : "_dark");
}

// A fault known to the sweep: a part of the fault and a part of where it shows (empty: anywhere).
struct Known {
    const char* fault;
    const char* where;
};

// TEMPORARY: the faults issue 50 lists, whose fixes are on their way from another branch. Empty
// this list once they have landed.
inline const std::vector<Known>& knownFaults() {
    static const std::vector<Known> known{
        // Search hides its results: under the search bar, opened by the top bar's search button.
        {"hidden: Result under the view of ", ""},
        {" under the view of ", "TopBarOtherButton"},
        {" under the view of ", "SearchButton"},
        // A long expression runs off the window, over the input currency's name.
        {"123,456,789,012,345 + 123,456,789,012,345", "a long expression"},
        // The fee caption squeezes the output currency's name.
        {"transaction charges of", "a long fee"},
        {"cut short: Euro", "a long fee"},
        // The sheets' expand control covers the last row or tile.
        {" under ExpandButton", ""},
        // A banner over the sheet's controls.
        {"hidden: ExpandButton under a view", "varnel_interface_kit_gallery sheet"},
        // Titles cut short with room left in the bar (the small phone, the pad's popovers).
        {"cut short: Edit Conversion Action", ""},
        {"cut short: New Custom Exchange Rate", ""},
        {"cut short: New Conversion Action", ""},
    };
    return known;
}

// The fault line, or none when the list above names it.
inline std::optional<std::string> report(const Look& look, const std::string& where, const std::string& state,
                                         const std::string& fault) {
    const std::string place = std::string(look.name) + (look.light ? " | light | " : " | dark | ") + where +
                              (state.empty() ? "first state" : state);
    for (const auto& known : knownFaults())
        if (fault.find(known.fault) != std::string::npos && place.find(known.where) != std::string::npos)
            return std::nullopt;
    return place + " | " + fault;
}

} // namespace sweep
