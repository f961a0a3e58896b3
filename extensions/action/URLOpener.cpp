#include "extensions/action/URLOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"

extern char** environ;

URLOpener& URLOpener::shared() {
    return foundation::Shared<URLOpener>::ref();
}

std::shared_ptr<URLOpener> URLOpener::makeShared() {
    return std::make_shared<URLOpener>();
}

bool URLOpener::open(const std::string& url, Ended ended) {
    auto report = [ended = std::move(ended)](bool succeeded) {
        if (ended) foundation::RunLoop::main().post([ended, succeeded] { ended(succeeded); });
    };
    const bool started = spawn(argumentsFor(url), report);
    if (!started) report(false);
    return started;
}

std::vector<std::string> URLOpener::argumentsFor(const std::string& url) const {
    const auto app = foundation::ProgramLocations::locate("varnel", folders_);
    if (app.found()) return {app.program, "--open-url", url};
    return {"xdg-open", url};
}

bool URLOpener::spawn(const std::vector<std::string>& arguments, std::function<void(bool succeeded)> ended) {
    if (arguments.empty()) return false;
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    argv.reserve(copy.size() + 1);
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Detached: a session of its own (it outlives this screen; no terminal's hang-up reaches it)
    // and none of this program's standard streams (whoever reads our output is not kept waiting
    // for the app to end). A failing end is reported below.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        foundation::console::print("Cannot start " + arguments[0] + ": " + std::strerror(rc));
        return false;
    }
    // Reaped when it ends, however long the handler runs; the thread holds nothing of this object.
    std::thread([pid, program = arguments[0], ended = std::move(ended)] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!succeeded)
            foundation::console::print(program + " could not open the link (status " +
                                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        if (ended) ended(succeeded);
    }).detach();
    return true;
}
