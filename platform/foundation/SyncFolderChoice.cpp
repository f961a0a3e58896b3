/*
 * Reads the choice from the environment or from a one-line file, and stores a new one only after
 * the folder has been made and found writable. Both ways in accept absolute paths only, so the
 * result does not depend on the working directory.
 */
#include "platform/foundation/SyncFolderChoice.hpp"

#include <cstdlib>
#include <unistd.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/StringTable.hpp"

namespace foundation::paths {
namespace fs = std::filesystem;

namespace {

fs::path choiceFile() {
    return appGroupContainer() / "Library" / "Preferences" / "sync-folder";
}

std::optional<fs::path> environmentFolder() {
    const char* dir = std::getenv("VARNEL_SYNC_FOLDER");
    // An empty or relative value counts as unset, and the stored choice applies.
    if (!dir || !*dir || !fs::path(dir).is_absolute()) return std::nullopt;
    return fs::path(dir);
}

} // namespace

bool isSyncFolderFromEnvironment() {
    return environmentFolder().has_value();
}

std::optional<fs::path> chosenSyncFolder() {
    if (auto folder = environmentFolder()) return folder;
    auto text = files::read(choiceFile());
    if (!text) return std::nullopt;
    std::string line = text.value();
    // Takes off the newline that chooseSyncFolder writes after the path.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const fs::path folder(line);
    if (line.empty() || !folder.is_absolute()) return std::nullopt;
    return folder.lexically_normal();
}

Result<fs::path, std::string> chooseSyncFolder(std::string_view typed) {
    using R = Result<fs::path, std::string>;
    std::string text(typed);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
        text.pop_back();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.erase(text.begin());
    fs::path folder;
    if (text == "~" || text.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return R::failure(T("Type the whole path of the folder, starting with /."));
        // Skips "~/" as a whole, because joining a path that starts with "/" would replace the
        // home folder: "~/Sync" leaves "Sync", and "~" alone leaves nothing.
        folder = fs::path(home) / text.substr(text.size() > 1 ? 2 : 1);
    } else {
        folder = text;
    }
    if (text.empty() || !folder.is_absolute())
        return R::failure(T("Type the whole path of the folder, starting with /."));
    folder = folder.lexically_normal();
    // A typed "/data/Sync/" has an empty file name after its last slash; its parent path is the
    // same folder without the slash. The root keeps its slash.
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
        folder = folder.parent_path();
    // Making entries in a folder needs both write and search permission, hence the two flags.
    if (!ensureDirectory(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return R::failure(T("This folder cannot be used: it cannot be made, or you cannot write in it."));
    // Saved last, so a folder that failed the checks leaves the earlier choice in place.
    if (!ensureDirectory(choiceFile().parent_path()) ||
        !files::writeAtomically(choiceFile(), folder.string() + "\n"))
        return R::failure(T("The choice of folder cannot be saved."));
    return R::success(folder);
}

} // namespace foundation::paths
