#pragma once
// Where the sound of a system sound identifier is found: a sound of the desktop's freedesktop
// sound theme where one fits, else a short sound of our own shipped in the SystemSounds bundle.
// Vibration patterns (1519-1521, 1102, 1107) and unknown identifiers have no sound: this machine
// has no vibration motor, and a vibration heard as a sound would reach headphones and interrupt
// other audio, which interface sounds never do.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace media {

class SystemSoundTable {
  public:
    struct Entry {
        std::uint32_t id;
        std::string_view themeName; // the freedesktop theme's sound; empty where none fits
        std::string_view shipped;   // our own sound, <shipped>.oga
    };

    // `themeFolders` are searched in order for <themeName>.oga/.ogg/.wav; `shippedFolder` holds ours.
    SystemSoundTable(std::vector<std::filesystem::path> themeFolders,
                     std::optional<std::filesystem::path> shippedFolder);
    // The freedesktop theme of the XDG data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS or
    // /usr/local/share:/usr/share) and the bundle staged with the program.
    static SystemSoundTable standard();

    static const std::vector<Entry>& entries();
    static const Entry* entry(std::uint32_t id);

    // The file to play for the identifier; none for vibrations, unknown identifiers and sounds
    // found nowhere.
    std::optional<std::filesystem::path> file(std::uint32_t id) const;

  private:
    std::vector<std::filesystem::path> themeFolders_;
    std::optional<std::filesystem::path> shippedFolder_;
};

} // namespace media
