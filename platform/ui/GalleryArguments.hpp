#pragma once
// What the screen galleries take besides the host's scripted session: "--page NAME" and
// "--theme light|dark"; and a throw-away home for their settings unless VARNEL_HOME is set.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct GalleryArguments {
    std::string page;
    std::string theme = "dark";
    // argv[0] and every argument left for the host.
    std::vector<const char*> host;

    bool light() const { return theme == "light"; }
    // With "--help" (or "-h") among the arguments: prints `usage` (the program's command line and
    // what it shows), its pages with the default one, then the host's options, and answers true;
    // the program then ends with status 0. Called first in a gallery's main, it settles the
    // environment as every program does first (foundation::prepareEnvironment).
    static bool printHelp(int argc, char** argv, std::string_view usage,
                          const std::vector<std::string>& pages = {}, std::string_view defaultPage = {});
    // The names of a map of pages, in its order.
    template <class Pages> static std::vector<std::string> namesOf(const Pages& pages) {
        std::vector<std::string> names;
        for (const auto& entry : pages)
            names.push_back(entry.first);
        return names;
    }
    static GalleryArguments parse(int argc, char** argv, std::string defaultPage);
    // VARNEL_HOME becomes a new temporary folder named after `program` unless it is set; false
    // when none could be made.
    static bool useThrowAwayHome(const std::string& program);
};

} // namespace ui
