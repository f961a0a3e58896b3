/*
 * Builds both paths from environment variables, read anew at each call, with an empty variable
 * counting as unset.
 */
#include "platform/widgets/WidgetLocations.hpp"

#include <cstdlib>

namespace widgets {
namespace {

std::filesystem::path underXdg(const char* homeFolder, const char* xdgVariable, const char* fallback) {
    // This branch adds no "varnel" component, because the folder belongs to the program already.
    if (const char* home = std::getenv("VARNEL_HOME"); home && *home)
        return std::filesystem::path(home) / homeFolder;
    // The base directory specification ignores relative paths.
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "varnel";
    const char* home = std::getenv("HOME");
    // Without HOME the path starts at the root, for example /.config/varnel.
    return std::filesystem::path(home && *home ? home : "/") / fallback / "varnel";
}

} // namespace

std::filesystem::path WidgetLocations::listFile() {
    return underXdg("config", "XDG_CONFIG_HOME", ".config") / "widgets.json";
}

std::filesystem::path WidgetLocations::cacheDirectory() {
    return underXdg("cache", "XDG_CACHE_HOME", ".cache") / "widgets";
}

} // namespace widgets
