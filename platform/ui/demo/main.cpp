// The toolkit's test screen under a host: `varnel_ui_demo [--headless] --tap convertButton --screenshot
// out.png`.
#include "platform/ui/GalleryArguments.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/demo/TestScreen.hpp"

int main(int argc, char** argv) {
    if (ui::GalleryArguments::printHelp(argc, argv,
                                        "Usage: varnel_ui_demo [host options]\n"
                                        "The toolkit's test screen (tap convertButton). One page.\n"))
        return 0;
    return ui::runHost(argc, argv, [] { return ui::demo::makeTestScreen(); });
}
