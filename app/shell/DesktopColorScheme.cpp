/*
 * Finds the desktop's light or dark preference. A non-empty GTK_THEME settles it without starting
 * a program; otherwise gsettings is run and its first line is matched against the known answers. A
 * failed run and an unknown answer both give none. The call blocks until gsettings has ended.
 */
#include "app/shell/DesktopColorScheme.hpp"

#include <cstdlib>
#include <string>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The first line gsettings prints; none when it cannot run.
std::optional<std::string> gsettingsColorScheme() {
    int out[2];
    // Close-on-exec keeps the pipe's own ends out of the child; the copy dup2 makes as its
    // standard output stays open. The parent closes its write end after the spawn, or read() would
    // never see the end of the output.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"gsettings", "get", "org.gnome.desktop.interface", "color-scheme", nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "gsettings", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[128];
        ssize_t n;
        while (text.size() < 256 && (n = ::read(out[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; it also reaps the child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text.substr(0, text.find('\n'));
}

} // namespace

std::optional<ui::UserInterfaceStyle> DesktopColorScheme::fromSetting(std::string_view answer) {
    // The single quotes are part of what gsettings prints for a string.
    if (answer == "'prefer-dark'") return ui::UserInterfaceStyle::dark;
    if (answer == "'prefer-light'" || answer == "'default'") return ui::UserInterfaceStyle::light;
    return std::nullopt;
}

bool DesktopColorScheme::fixedByEnvironment() {
    const char* theme = std::getenv("GTK_THEME");
    return theme && *theme;
}

std::optional<ui::UserInterfaceStyle> DesktopColorScheme::current() {
    if (fixedByEnvironment()) {
        const char* theme = std::getenv("GTK_THEME");
        std::string_view name = theme;
        // "Adwaita:dark" is dark; a name without that ending counts as light.
        return name.ends_with(":dark") ? ui::UserInterfaceStyle::dark : ui::UserInterfaceStyle::light;
    }
    if (auto answer = gsettingsColorScheme()) return fromSetting(*answer);
    return std::nullopt;
}
