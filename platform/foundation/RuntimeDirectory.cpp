/*
 * Makes the folder first and judges what is at the path afterwards, so a folder left by an earlier
 * run passes the same checks of type, owner and mode as a new one.
 */
#include "platform/foundation/RuntimeDirectory.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace foundation::paths {

std::optional<std::filesystem::path> runtimeDirectory() {
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folder = std::filesystem::path(runtime) / "varnel";
    else
        folder = std::filesystem::path("/tmp") / ("varnel-" + std::to_string(::geteuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    struct stat st {};
    // lstat looks at a link itself, so a link to a folder fails S_ISDIR.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return std::nullopt;
    return folder;
}

} // namespace foundation::paths
