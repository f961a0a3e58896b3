// The window host of a build without SDL2: no window can open, so runHost falls back to the
// headless host (and --window fails with a message).
#include "platform/foundation/Console.hpp"
#include "platform/ui/Host.hpp"

namespace ui {

int runWindowed(const HostScript&, const RootFactory&) {
    foundation::console::print("cannot open a window: this build has no window host (SDL2 was not found)");
    return 2;
}

} // namespace ui
