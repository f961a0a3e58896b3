#pragma once
// The sync folder the user chose: the folder their sync tool (Syncthing, a Nextcloud client)
// keeps in step between machines, through which cloud data (records, the key-value store)
// travels. $VARNEL_SYNC_FOLDER, when absolute, overrides the choice. The choice is kept in
// <app-group container>/Library/Preferences/sync-folder (one absolute path).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Result.hpp"

namespace foundation::paths {

// $VARNEL_SYNC_FOLDER when set to an absolute path, else the stored choice; none before one.
std::optional<std::filesystem::path> chosenSyncFolder();
// True while $VARNEL_SYNC_FOLDER decides (the choice cannot be changed then).
bool isSyncFolderFromEnvironment();
// Stores what the user typed as the sync folder: an absolute path or one under "~/", made when
// missing (0700), which this user can write. Answers the folder, or why it cannot be used (a
// sentence for the user, from the string table).
Result<std::filesystem::path, std::string> chooseSyncFolder(std::string_view typed);

} // namespace foundation::paths
