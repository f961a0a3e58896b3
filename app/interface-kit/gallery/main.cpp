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
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"

int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(
            argc, argv,
            "Usage: varnel_interface_kit_gallery [--page NAME] [--theme dark|light] [host options]\n"
            "The interface kit's parts, with settings in a private temporary home.\n",
            ui::GalleryArguments::namesOf(gallery::pages()), "labels"))
        return 0;
    const auto args = ui::GalleryArguments::parse(argc, argv, "labels");
    const std::string& page = args.page;
    auto found = gallery::pages().find(page);
    if (found == gallery::pages().end()) {
        std::cerr << "unknown page " << page << "; pages:";
        for (const auto& [name, _] : gallery::pages())
            std::cerr << ' ' << name;
        std::cerr << '\n';
        return 64;
    }
    if (!ui::GalleryArguments::useThrowAwayHome("varnel-gallery")) return 1;
    UserDefaultsManager::shared().setThemeModeSelected(args.light() ? 1 : 0);
    return ui::runHost(static_cast<int>(args.host.size()), args.host.data(), found->second);
}
