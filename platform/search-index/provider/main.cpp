// varnel-search-provider: the saved conversions in the desktop's search (GNOME Shell). The message
// bus starts it when the shell first searches (its D-Bus service file) and it ends after a minute
// without a search. A chosen result opens in the app, `varnel --search-result ID`; the search
// itself opens the app. The app is found as foundation::ProgramLocations finds programs: beside
// this one, in the build tree, in the install, on PATH.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include <spawn.h>

#include "platform/foundation/Environment.hpp"
#include "platform/foundation/ProgramLocations.hpp"
#include "platform/search-index/SearchProvider.hpp"

extern char** environ;

namespace {

constexpr const char* usage = R"usage(Usage: varnel-search-provider

Serves the saved conversions that Varnel puts into its search index to the desktop's search
(org.gnome.Shell.SearchProvider2, as com.halvenworks.quondel.SearchProvider on the session bus).
The bus starts it; it ends after a minute without a search. A chosen result opens in the app.
)usage";

// Starts the app with `arguments`, without waiting for it (children are never waited for).
void startApp(std::vector<std::string> arguments) {
    std::string program = foundation::ProgramLocations::locate("varnel").program;
    std::vector<char*> argv{program.data()};
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The app waits for its own children: it starts with the default SIGCHLD, not this one's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ) != 0)
        std::cerr << "varnel-search-provider: cannot start " << program << "\n";
    posix_spawnattr_destroy(&attributes);
}

} // namespace

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        }
        std::cerr << "unknown option \"" << a << "\" (see varnel-search-provider --help)\n";
        return 64;
    }
    // The app keeps running after the provider has gone: nothing waits for it, nothing is left over.
    std::signal(SIGCHLD, SIG_IGN);
    search_index::SearchProvider::Options options;
    options.activate = [](const std::string& identifier) { startApp({"--search-result", identifier}); };
    options.launch = [] { startApp({}); };
    options.idleSeconds = 60;
    search_index::SearchProvider provider(std::move(options));
    if (!provider.waitUntilServing(10)) {
        std::cerr << "varnel-search-provider: cannot serve " << search_index::SearchProvider::busName
                  << " on the session bus\n";
        return 1;
    }
    provider.waitUntilEnded();
    return 0;
}
