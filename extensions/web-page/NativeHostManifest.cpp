/*
 * Writes and removes the manifest through which Chromium-family browsers find the native host, and
 * checks who started that host. install and uninstall take their folders from the same
 * manifestFolders call, so with the same profile and environment one removes what the other wrote.
 * allowedOrigin likewise serves both the manifest and the caller check, which keeps the two in
 * step.
 */
#include "extensions/web-page/NativeHostManifest.hpp"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.hpp"

namespace NativeHostManifest {

namespace {

// The folders above ours (~/.config, the browser's) belong to the user and the browsers: one that
// is missing is made with the modes the user's umask gives, and never writable by others. Ours is
// private; a browser running as the same user reads it, and nobody else may put a manifest there.
std::error_code makeFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    // Climbs from the parent to the first folder that exists, so `missing` lists the deepest
    // first. The loop below goes through it backwards because mkdir needs the parent in place.
    for (auto p = folder.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) == 0) break;
        missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) == 0 || errno == EEXIST) continue; // EEXIST: made meanwhile
        return {errno, std::generic_category()};
    }
    if (auto made = foundation::paths::createDirectories(folder); made.isFailure()) return made.error();
    // An earlier install (under an open umask) may have left ours writable by others.
    struct stat info {};
    // Changes the mode only if the folder is ours and its group or others may write. The mask
    // takes away those write bits and adds none: 0775 becomes 0755, while 0700 is not touched.
    if (::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 022) != 0 &&
        ::chmod(folder.c_str(), info.st_mode & 0755) != 0)
        return {errno, std::generic_category()};
    return {};
}

} // namespace

std::string allowedOrigin() {
    return "chrome-extension://" + std::string(kExtensionId) + "/";
}

bool isAllowedCaller(const std::vector<std::string>& arguments) {
    // The whole string must match, with the scheme and the closing slash; a start without
    // arguments is refused.
    return !arguments.empty() && arguments.front() == allowedOrigin();
}

std::string manifestJSON(const std::filesystem::path& hostPath) {
    nlohmann::json manifest = {
        {"name", kHostName},
        {"description", "Varnel converts the prices of web pages"},
        {"path", hostPath.string()},
        {"type", "stdio"},
        {"allowed_origins", nlohmann::json::array({allowedOrigin()})},
    };
    return manifest.dump(2) + "\n";
}

std::vector<std::filesystem::path> manifestFolders(const std::optional<std::filesystem::path>& profile) {
    if (profile) return {*profile / "NativeMessagingHosts"};
    std::filesystem::path config;
    // Only an absolute path counts. An empty or relative XDG_CONFIG_HOME falls back to HOME, and
    // if that is not absolute either, the list stays empty, which install reports as an error.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        config = std::filesystem::path(home) / ".config";
    else
        return {};
    return {config / "chromium" / "NativeMessagingHosts", config / "google-chrome" / "NativeMessagingHosts"};
}

bool install(const std::filesystem::path& hostPath, const std::optional<std::filesystem::path>& profile,
             std::string& error) {
    const auto folders = manifestFolders(profile);
    if (folders.empty()) {
        error = "no home folder to install into";
        return false;
    }
    using std::filesystem::perms;
    for (const auto& folder : folders) {
        const std::error_code ec = makeFolder(folder);
        // A folder that could not be made becomes a failed write, so a single check below reports
        // both kinds of error.
        auto written = ec ? foundation::Result<foundation::Unit, std::error_code>::failure(ec)
                          : foundation::files::writeAtomically(folder / (std::string(kHostName) + ".json"),
                                                               manifestJSON(hostPath),
                                                               perms::owner_read | perms::owner_write |
                                                                   perms::group_read | perms::others_read);
        if (!written.isSuccess()) {
            error = folder.string() + ": " + written.error().message();
            // Stops here without undoing anything: manifests already written to earlier folders
            // stay.
            return false;
        }
    }
    return true;
}

bool uninstall(const std::optional<std::filesystem::path>& profile, std::string& error) {
    for (const auto& folder : manifestFolders(profile)) {
        std::error_code ec;
        // A file that is not there sets no error, so uninstalling twice succeeds. The folder
        // itself is left in place.
        std::filesystem::remove(folder / (std::string(kHostName) + ".json"), ec);
        if (ec) {
            error = folder.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace NativeHostManifest
