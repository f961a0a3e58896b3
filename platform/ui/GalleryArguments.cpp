#include "platform/ui/GalleryArguments.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace ui {

GalleryArguments GalleryArguments::parse(int argc, char** argv, std::string defaultPage) {
    GalleryArguments out;
    out.page = std::move(defaultPage);
    out.host.push_back(argc > 0 ? argv[0] : "gallery");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--page" || a == "--theme") && i + 1 < argc)
            (a == "--page" ? out.page : out.theme) = argv[++i];
        else
            out.host.push_back(argv[i]);
    }
    return out;
}

bool GalleryArguments::printHelp(int argc, char** argv, std::string_view usage,
                                 const std::vector<std::string>& pages, std::string_view defaultPage) {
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
    std::cout << R"help(
The host's options, run in order:
  --device NAME       the device profile (default "iPhone 14"), e.g. "iPhone SE (1st generation)"
  --headless          no window: runs the steps and exits (the default without a display)
  --window            a window even when steps are given
  --keys TEXT         types keys: digits, + - * / ( ) . %, {return} {backspace} {escape}, {cmd+z} ...
  --tap ID            taps the visible view with that accessibility identifier
  --screenshot FILE   writes the window as a PNG
  --dump              prints the visible texts, one a line
  --wait SECONDS      lets the program run for a while
  --scale N           pixels a point of screenshots and of the window
)help";
    return true;
}

bool GalleryArguments::useThrowAwayHome(const std::string& program) {
    if (std::getenv("VARNEL_HOME")) return true;
    std::string home = (std::filesystem::temp_directory_path() / (program + "-XXXXXX")).string();
    if (!mkdtemp(home.data())) return false;
    return setenv("VARNEL_HOME", home.c_str(), 1) == 0;
}

} // namespace ui
