#include "platform/ui/GalleryArguments.hpp"

#include <cstdlib>
#include <filesystem>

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

bool GalleryArguments::useThrowAwayHome(const std::string& program) {
    if (std::getenv("VARNEL_HOME")) return true;
    std::string home = (std::filesystem::temp_directory_path() / (program + "-XXXXXX")).string();
    if (!mkdtemp(home.data())) return false;
    return setenv("VARNEL_HOME", home.c_str(), 1) == 0;
}

} // namespace ui
