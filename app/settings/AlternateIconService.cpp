/*
 * Switches the application's icon by drawing it as a PNG and pointing the user's desktop entry at
 * that file. A name is checked against the list of drawings, applied to disk, and stored in the
 * settings only once that has worked. Reading the name back uses the settings alone, not the
 * desktop entry.
 */
#include "app/settings/AlternateIconService.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/AppIconArt.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace {

constexpr const char* kKey = "alternateIconName";

bool isAlternate(const std::string& name) {
    const auto& names = appIconNames();
    // The first name is the standard icon, so the search starts after it; the list must not be
    // empty.
    return std::find(names.begin() + 1, names.end(), name) != names.end();
}

} // namespace

std::shared_ptr<AlternateIconService> AlternateIconService::makeShared() {
    std::filesystem::path dataHome;
    // A relative XDG_DATA_HOME is ignored in favour of HOME. With neither usable, the entry path
    // stays empty and apply has nothing to change.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dataHome = std::filesystem::path(home) / ".local/share";
    return std::make_shared<AlternateIconService>(
        Locations{dataHome.empty() ? std::filesystem::path() : dataHome / "applications/varnel.desktop",
                  foundation::paths::dataHome() / "icons"});
}

AlternateIconService::AlternateIconService(Locations locations) : locations_(std::move(locations)) {}

std::optional<std::string> AlternateIconService::alternateIconName() const {
    const auto stored = UserDefaultsManager::shared().standardDefaults().stringForKey(kKey);
    // A stored name that is no longer among the drawings reads as the standard icon.
    if (stored && isAlternate(*stored)) return stored;
    return std::nullopt;
}

void AlternateIconService::setAlternateIconName(const std::optional<std::string>& name,
                                                Completion completion) {
    std::optional<std::string> error;
    if (name && !isAlternate(*name)) {
        error = "no alternate icon named " + *name;
    } else {
        error = apply(name.value_or(appIconNames().front()));
        auto& store = UserDefaultsManager::shared().standardDefaults();
        // Going back to the standard icon removes the key. After an error the earlier choice stays
        // stored.
        if (!error) name ? store.setString(*name, kKey) : store.removeObjectForKey(kKey);
    }
    if (completion) foundation::dispatchMain([completion, error] { completion(error); });
}

std::optional<std::string> AlternateIconService::apply(const std::string& drawing) {
    // Having no desktop entry counts as success, so the choice is still stored.
    if (locations_.desktopEntry.empty() || !std::filesystem::exists(locations_.desktopEntry))
        return std::nullopt;
    if (!foundation::paths::ensureDirectory(locations_.iconFolder)) return "cannot make the icon folder";
    const auto icon = locations_.iconFolder / (drawing + ".png");
    const auto art = AppIconArt::named(drawing, 256);
    // The picture is written before the entry is touched, so a failure here leaves the entry
    // naming its old icon.
    if (!art || !art->writePNG(icon)) return "cannot write the icon";
    const auto entry = foundation::files::read(locations_.desktopEntry);
    if (!entry) return "cannot read the desktop entry";
    if (!foundation::files::writeAtomically(
            locations_.desktopEntry, withIcon(entry.value(), icon.string()),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read))
        return "cannot write the desktop entry";
    return std::nullopt;
}

std::string AlternateIconService::withIcon(const std::string& entry, const std::string& icon) {
    std::istringstream in(entry);
    std::string out, line;
    bool inMain = false, written = false;
    const auto addIcon = [&] {
        if (inMain && !written) out += "Icon=" + icon + "\n";
        // Once the main group has ended, no later group can gain the line.
        written = written || inMain;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // A new header closes the group before it: if [Desktop Entry] had no Icon line, one
            // goes in just above, say, [Desktop Action New], whose own Icon line is kept.
            addIcon();
            inMain = line == "[Desktop Entry]";
        } else if (inMain && line.starts_with("Icon=")) {
            // The first Icon line is replaced where it stands and repeats are dropped.
            if (!written) out += "Icon=" + icon + "\n";
            written = true;
            continue;
        }
        out += line + "\n";
    }
    // Covers a main group that runs to the end of the text.
    addIcon();
    return out;
}
