// varnel-web-host: the browser extension's native-messaging host.
//   varnel-web-host chrome-extension://<id>/      (started by the browser)
//   varnel-web-host --install [--user-data-dir DIR]
//   varnel-web-host --uninstall [--user-data-dir DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "extensions/web-page/NativeHostManifest.hpp"
#include "extensions/web-page/SafariWebExtensionHandler.hpp"
#include "extensions/web-page/WebExtensionHost.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Environment.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/web-extension/NativeMessagePort.hpp"

namespace {

int manageRegistration(const std::vector<std::string>& arguments) {
    std::optional<std::filesystem::path> profile;
    if (arguments.size() == 3 && arguments[1] == "--user-data-dir")
        profile = std::filesystem::absolute(arguments[2]);
    else if (arguments.size() != 1) {
        std::fputs("usage: varnel-web-host --install|--uninstall [--user-data-dir DIR]\n", stderr);
        return 2;
    }
    std::string error;
    const bool done = arguments[0] == "--install"
                          ? NativeHostManifest::install(foundation::paths::executablePath(), profile, error)
                          : NativeHostManifest::uninstall(profile, error);
    if (!done) std::fprintf(stderr, "varnel-web-host: %s\n", error.c_str());
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && (arguments[0] == "--install" || arguments[0] == "--uninstall"))
        return manageRegistration(arguments);
    if (!NativeHostManifest::isAllowedCaller(arguments)) {
        std::fputs("varnel-web-host: refused: not started by the Varnel extension\n", stderr);
        return 1;
    }
#ifdef NDEBUG
    // Release builds keep quiet: diagnostics could name the pages' hosts and paths.
    foundation::console::setSink([](std::string_view) {});
#endif
    webextension::NativeMessagePort port(STDIN_FILENO, STDOUT_FILENO);
    const SafariWebExtensionHandler handler;
    const int status = WebExtensionHost(port, handler).run();
    // A rate download may still run on the session's worker: leave without static destructors.
    std::_Exit(status);
}
