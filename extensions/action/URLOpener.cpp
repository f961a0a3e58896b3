#include "extensions/action/URLOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/foundation/Shared.hpp"

extern char** environ;

URLOpener& URLOpener::shared() {
    return foundation::Shared<URLOpener>::ref();
}

std::shared_ptr<URLOpener> URLOpener::makeShared() {
    return std::make_shared<URLOpener>();
}

bool URLOpener::open(const std::string& url) {
    return spawn(argumentsFor(url));
}

std::vector<std::string> URLOpener::argumentsFor(const std::string& url) {
    return {"xdg-open", url};
}

bool URLOpener::spawn(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // xdg-open hands the link over and ends; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
