// The toolkit's test screen under a host: `varnel_ui_demo [--headless] --tap convertButton --screenshot
// out.png`.
#include "platform/ui/Host.hpp"
#include "platform/ui/demo/TestScreen.hpp"

int main(int argc, char** argv) {
    return ui::runHost(argc, argv, [] { return ui::demo::makeTestScreen(); });
}
