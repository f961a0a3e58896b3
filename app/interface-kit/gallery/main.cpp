// The interface kit's gallery under a host:
//   varnel_interface_kit_gallery --page labels --theme dark --headless --device "iPhone SE (1st generation)"
//       --screenshot labels-dark.png
// Pages: labels, loading, banner, pencil, sheet, alert, controls. It keeps its settings in a
// private temporary home.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/interface-kit/gallery/Gallery.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/ui/Host.hpp"

int main(int argc, char** argv) {
    std::string page = "labels", theme = "dark";
    std::vector<const char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--page" || a == "--theme") && i + 1 < argc)
            (a == "--page" ? page : theme) = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    auto found = gallery::pages().find(page);
    if (found == gallery::pages().end()) {
        std::cerr << "unknown page " << page << "; pages:";
        for (const auto& [name, _] : gallery::pages())
            std::cerr << ' ' << name;
        std::cerr << '\n';
        return 64;
    }
    if (!std::getenv("VARNEL_HOME")) {
        std::string home = (std::filesystem::temp_directory_path() / "varnel-gallery-XXXXXX").string();
        if (!mkdtemp(home.data())) return 1;
        setenv("VARNEL_HOME", home.c_str(), 1);
    }
    UserDefaultsManager::shared().setThemeModeSelected(theme == "light" ? 1 : 0);
    return ui::runHost(static_cast<int>(rest.size()), rest.data(), found->second);
}
