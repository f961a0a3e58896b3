#pragma once
// What the screen galleries take besides the host's scripted session: "--page NAME" and
// "--theme light|dark"; and a throw-away home for their settings unless VARNEL_HOME is set.
#include <string>
#include <vector>

namespace ui {

struct GalleryArguments {
    std::string page;
    std::string theme = "dark";
    // argv[0] and every argument left for the host.
    std::vector<const char*> host;

    bool light() const { return theme == "light"; }
    static GalleryArguments parse(int argc, char** argv, std::string defaultPage);
    // VARNEL_HOME becomes a new temporary folder named after `program` unless it is set; false
    // when none could be made.
    static bool useThrowAwayHome(const std::string& program);
};

} // namespace ui
