#pragma once
// The native-messaging host's registration with Chromium-family browsers: the manifest that names
// the host program and the one extension allowed to start it, installed per user (or into one
// browser profile folder), and the check of the caller's origin that the browser passes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NativeHostManifest {

inline constexpr std::string_view kHostName = "com.halvenworks.varnel";
// Fixed by the public key in the extension's manifest.
inline constexpr std::string_view kExtensionId = "onhhfmakpfokaikjkmfhkcblcbabpbpo";

// "chrome-extension://<id>/".
std::string allowedOrigin();
// The browser starts the host with the caller's origin as the first argument.
bool isAllowedCaller(const std::vector<std::string>& arguments);

// The manifest's JSON for a host program at `hostPath` (absolute).
std::string manifestJSON(const std::filesystem::path& hostPath);
// <XDG_CONFIG_HOME or ~/.config>/{chromium,google-chrome}/NativeMessagingHosts, or
// <profile>/NativeMessagingHosts for a browser started with --user-data-dir=<profile>.
std::vector<std::filesystem::path> manifestFolders(const std::optional<std::filesystem::path>& profile);
// Writes (atomically, 0644) or removes <folder>/<kHostName>.json in every folder; false and a
// message on the first failure. The manifest folders are made 0700; folders above them that are
// missing get the user's modes, never wider than 0755.
bool install(const std::filesystem::path& hostPath, const std::optional<std::filesystem::path>& profile,
             std::string& error);
bool uninstall(const std::optional<std::filesystem::path>& profile, std::string& error);

} // namespace NativeHostManifest
