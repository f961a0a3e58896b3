/*
 * Settles the location variables in the process environment and finds the user's home folder. The
 * start-up pass makes relative values absolute first and then fills in a missing home from the
 * passwd entry, which is also the fallback of the home lookup.
 */
#include "platform/foundation/Environment.hpp"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace foundation {
namespace fs = std::filesystem;

namespace {

// Every variable the system reads a folder or file from.
constexpr const char* kLocationVariables[] = {
    "VARNEL_HOME",   "VARNEL_SYNC_FOLDER", "VARNEL_CLOUD_KV_DIR", "VARNEL_CAMERA_FILE", "HOME",
    "XDG_DATA_HOME", "XDG_CONFIG_HOME",    "XDG_CACHE_HOME",      "XDG_STATE_HOME",     "XDG_RUNTIME_DIR",
};

std::optional<fs::path> passwdHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return std::nullopt;
    // pw_dir points into the local buffer, so the path has to copy it before returning.
    return fs::path(found->pw_dir);
}

} // namespace

std::optional<fs::path> userHome() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return fs::path(home);
    return passwdHome();
}

void prepareEnvironment() {
    for (const char* name : kLocationVariables) {
        const char* value = std::getenv(name);
        // Unset, empty and absolute values stay as they are; "data" started from /work becomes
        // /work/data.
        if (!value || !*value || value[0] == '/') continue;
        std::error_code ec;
        const fs::path absolute = fs::absolute(value, ec).lexically_normal();
        if (!ec) ::setenv(name, absolute.c_str(), 1);
    }
    // Read again, as the loop may have replaced HOME.
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        if (auto entry = passwdHome()) ::setenv("HOME", entry->c_str(), 1);
}

} // namespace foundation
