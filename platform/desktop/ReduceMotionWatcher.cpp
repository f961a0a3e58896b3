/*
 * Reports the desktop's animations setting turned round: animations off means less motion. The
 * constructor hands the portal watcher a callback, and that callback decides which source counts.
 * A bool from the portal is negated and passed on; no value sends it to the settings.ini files,
 * which are sized and read whole, then parsed as key files. The folder is settled at construction,
 * but the files are read only when the callback runs, on the watcher's thread.
 */
#include "platform/desktop/ReduceMotionWatcher.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include <glib.h>

namespace desktop {

namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr std::uintmax_t maximumIniSize = 64 * 1024;

// An empty variable counts as unset; without HOME either, the result is /.config.
std::filesystem::path defaultConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/") / ".config";
}

std::optional<std::string> smallFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maximumIniSize) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Fails if the file has shrunk since its size was taken; an empty file gives an empty text.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return text;
}

} // namespace

ReduceMotionWatcher::ReduceMotionWatcher(Options options, Changed changed)
    : watcher_({std::move(options.busAddress), "org.gnome.desktop.interface", "enable-animations"},
               [changed = std::move(changed),
                config = options.configHome.empty() ? defaultConfigHome() : options.configHome](
                   std::optional<PortalSettingWatcher::Value> value) {
                   if (!value) {
                       if (auto enabled = gtkEnableAnimationsIn(config)) changed(!*enabled);
                   } else if (const auto* enabled = std::get_if<bool>(&*value)) {
                       // A portal value of another type is dropped here, without turning to GTK's
                       // files.
                       changed(!*enabled);
                   }
               }) {}

std::optional<bool> ReduceMotionWatcher::gtkEnableAnimations(std::string_view iniText) {
    GKeyFile* file = g_key_file_new();
    std::optional<bool> out;
    if (g_key_file_load_from_data(file, iniText.data(), iniText.size(), G_KEY_FILE_NONE, nullptr)) {
        GError* error = nullptr;
        const gboolean enabled = g_key_file_get_boolean(file, "Settings", "gtk-enable-animations", &error);
        // The call also returns FALSE on failure, so only the error tells an unset or malformed
        // key from a real false.
        if (error)
            g_error_free(error);
        else
            out = enabled != FALSE;
    }
    g_key_file_free(file);
    return out;
}

std::optional<bool> ReduceMotionWatcher::gtkEnableAnimationsIn(const std::filesystem::path& configHome) {
    // A GTK 4 file that lacks the key, or holds a malformed value, does not end the search; GTK
    // 3's is tried next.
    for (const char* version : {"gtk-4.0", "gtk-3.0"})
        if (auto text = smallFile(configHome / version / "settings.ini"))
            if (auto enabled = gtkEnableAnimations(*text)) return enabled;
    return std::nullopt;
}

} // namespace desktop
