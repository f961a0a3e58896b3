/*
 * Checks a link and hands it to xdg-open as a child process, or just records it in the test
 * variant. Both variants pass through canOpenURL first, so a refused link starts no process and
 * leaves no record.
 */
#include "platform/store/URLOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace store {

std::shared_ptr<URLOpener> URLOpener::makeShared() {
    return std::make_shared<SystemURLOpener>();
}

bool URLOpener::canOpenURL(const std::string& url) const {
    // A host must follow the scheme; no control characters or spaces anywhere.
    if (!url.starts_with("https://") || url.size() <= 8) return false;
    // As unsigned char, UTF-8 bytes from 0x80 up stay above 0x20 and pass; a signed char would
    // make them negative and refuse them.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool SystemURLOpener::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    // The argument vector takes mutable char pointers, so both strings are local copies that
    // outlive the spawn.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The result is an error number, not -1 with errno; 0 means started.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // xdg-open hands over to the browser and ends; reap it so no zombie stays.
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RecordingURLOpener::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    opened.push_back(url);
    return true;
}

} // namespace store
