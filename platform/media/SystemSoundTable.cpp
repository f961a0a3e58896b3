/*
 * Turns a sound identifier into a file path in two stages: a fixed table gives the names to look
 * for, and the folders given at construction are then searched for them. standard() collects those
 * folders from the environment once, while file() looks at the disk at each call, so a sound
 * installed later is found without a new table.
 */
#include "platform/media/SystemSoundTable.hpp"

#include <cstdlib>
#include <string>

#include "platform/foundation/Bundle.hpp"

namespace fs = std::filesystem;

namespace media {
namespace {

// The user's own folder comes first and the system folders follow in their listed order. Since
// file() takes the first match, that order lets a user's sound win over a system one.
std::vector<fs::path> dataFolders() {
    std::vector<fs::path> folders;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        folders.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); user && *user)
        folders.push_back(fs::path(user) / ".local" / "share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // Only absolute folders count, as the base-directory rules say.
        if (end > start && list[start] == '/') folders.emplace_back(list.substr(start, end - start));
        // An empty part is skipped, and stepping past the end stops the loop. "/a::b:/c" has 8
        // characters: the parts start at 0, 3, 4 and 6, "/a" and "/c" are kept, and start becomes
        // 9.
        start = end + 1;
    }
    return folders;
}

// With the error code given, a missing or unreadable path answers false instead of throwing.
bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

SystemSoundTable::SystemSoundTable(std::vector<fs::path> themeFolders, std::optional<fs::path> shippedFolder)
    : themeFolders_(std::move(themeFolders)), shippedFolder_(std::move(shippedFolder)) {}

SystemSoundTable SystemSoundTable::standard() {
    std::vector<fs::path> theme;
    for (const auto& folder : dataFolders())
        theme.push_back(folder / "sounds" / "freedesktop" / "stereo");
    std::optional<fs::path> shipped;
    if (auto resources = foundation::Bundle::codeResourcePath()) shipped = *resources / "SystemSounds.bundle";
    return SystemSoundTable(std::move(theme), std::move(shipped));
}

const std::vector<SystemSoundTable::Entry>& SystemSoundTable::entries() {
    // Built once and never changed, so the pointers that entry() hands out stay valid. Two
    // identifiers may share a theme sound: 1000 and 1013 both use "bell" but fall back to
    // different shipped sounds.
    static const std::vector<Entry> entries = {
        // Keyboard clicks.
        {1104, "", "tap"},
        {1306, "", "selection"},
        // Message tones.
        {1375, "message", "note"},
        {1366, "", "aurora"},
        {1361, "", "bamboo"},
        {1312, "", "chord"},
        {1368, "", "circles"},
        {1362, "complete", "complete"},
        {1363, "service-login", "hello"},
        {1369, "", "input"},
        {1367, "", "keys"},
        {1364, "", "popcorn"},
        {1120, "", "pulse"},
        {1365, "", "synth"},
        {1005, "dialog-warning", "alert"},
        {1020, "", "anticipate"},
        {1013, "bell", "bell"},
        {1021, "", "bloom"},
        {1022, "", "calypso"},
        {1008, "dialog-information", "chime"},
        {1023, "", "choochoo"},
        {1024, "service-logout", "descent"},
        {1000, "bell", "ding"},
        {1014, "", "electronic"},
        {1025, "", "fanfare"},
        {1009, "window-attention", "glass"},
        {1010, "", "horn"},
        {1026, "", "ladder"},
        {1027, "", "minuet"},
        {1028, "", "newsflash"},
        {1029, "", "noir"},
        {1030, "", "sherwoodforest"},
        {1031, "", "spell"},
        {1032, "", "suspence"},
        {1018, "", "swish"},
        {1001, "", "swoosh"},
        {1033, "", "telegraph"},
        {1034, "", "tiptoes"},
        {1002, "message-new-instant", "tritone"},
        {1016, "", "tweet"},
        {1035, "", "typewriters"},
        {1036, "", "update"},
    };
    return entries;
}

const SystemSoundTable::Entry* SystemSoundTable::entry(std::uint32_t id) {
    for (const auto& e : entries()) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

// Folder order counts before extension order: for 1013, bell.wav in the first folder wins over
// bell.oga in the second. When no folder has a match, the shipped bell.oga is tried.
std::optional<fs::path> SystemSoundTable::file(std::uint32_t id) const {
    const Entry* e = entry(id);
    if (!e) return std::nullopt;
    if (!e->themeName.empty()) {
        for (const auto& folder : themeFolders_) {
            for (const char* extension : {".oga", ".ogg", ".wav"}) {
                fs::path candidate = folder / (std::string(e->themeName) + extension);
                if (isFile(candidate)) return candidate;
            }
        }
    }
    if (shippedFolder_) {
        fs::path candidate = *shippedFolder_ / (std::string(e->shipped) + ".oga");
        if (isFile(candidate)) return candidate;
    }
    return std::nullopt;
}

} // namespace media
