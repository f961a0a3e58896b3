/*
 * Splits a gallery's command line between the gallery and its host, prints help, and prepares a
 * temporary home. The help call comes first, since it also settles the environment.
 */
#include "platform/ui/GalleryArguments.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/foundation/Environment.hpp"
#include "platform/ui/Host.hpp"

namespace ui {

GalleryArguments GalleryArguments::parse(int argc, char** argv, std::string defaultPage) {
    GalleryArguments out;
    out.page = std::move(defaultPage);
    // These are argv's own pointers, not copies, so the strings must outlive the result.
    out.host.push_back(argc > 0 ? argv[0] : "gallery");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag that comes last has no value to take and is passed on to the host. When repeated,
        // the later value wins.
        if ((a == "--page" || a == "--theme") && i + 1 < argc)
            (a == "--page" ? out.page : out.theme) = argv[++i];
        else
            out.host.push_back(argv[i]);
    }
    return out;
}

bool GalleryArguments::printHelp(int argc, char** argv, std::string_view usage,
                                 const std::vector<std::string>& pages, std::string_view defaultPage) {
    // The first call of every gallery: its locations are settled before anything reads them.
    foundation::prepareEnvironment();
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        asked = asked || std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h";
    if (!asked) return false;
    std::cout << usage;
    if (!pages.empty()) {
        std::cout << "\nPages:";
        for (const auto& page : pages)
            std::cout << ' ' << page << (page == defaultPage ? " (the default)" : "");
        std::cout << '\n';
    }
    std::cout << "\nThe host's options, run in order:\n" << hostOptionsHelp();
    return true;
}

bool GalleryArguments::useThrowAwayHome(const std::string& program) {
    // A home that is already set, even to an empty value, is left alone.
    if (std::getenv("VARNEL_HOME")) return true;
    std::string home = (std::filesystem::temp_directory_path() / (program + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so afterwards the string names the folder it created.
    if (!mkdtemp(home.data())) return false;
    return setenv("VARNEL_HOME", home.c_str(), 1) == 0;
}

} // namespace ui
