#include "extensions/web-page/NativeHostManifest.hpp"

#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.hpp"

namespace NativeHostManifest {

std::string allowedOrigin() {
    return "chrome-extension://" + std::string(kExtensionId) + "/";
}

bool isAllowedCaller(const std::vector<std::string>& arguments) {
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
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        auto written = ec ? foundation::Result<foundation::Unit, std::error_code>::failure(ec)
                          : foundation::files::writeAtomically(folder / (std::string(kHostName) + ".json"),
                                                               manifestJSON(hostPath),
                                                               perms::owner_read | perms::owner_write |
                                                                   perms::group_read | perms::others_read);
        if (!written.isSuccess()) {
            error = folder.string() + ": " + written.error().message();
            return false;
        }
    }
    return true;
}

bool uninstall(const std::optional<std::filesystem::path>& profile, std::string& error) {
    for (const auto& folder : manifestFolders(profile)) {
        std::error_code ec;
        std::filesystem::remove(folder / (std::string(kHostName) + ".json"), ec);
        if (ec) {
            error = folder.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace NativeHostManifest
