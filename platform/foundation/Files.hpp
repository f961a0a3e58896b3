#pragma once
// Files and standard locations: the app-group container, each program's own store, atomic writes.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/foundation/Result.hpp"

namespace foundation {

inline constexpr std::string_view kAppGroupIdentifier = "group.com.halvenworks.quondel";

namespace paths {

// Root of every location: $VARNEL_HOME, else $XDG_DATA_HOME/varnel, else ~/.local/share/varnel.
std::filesystem::path dataHome();
// The shared container of the app group (created, mode 0700).
std::filesystem::path appGroupContainer(std::string_view groupIdentifier = kAppGroupIdentifier);
// The folder that cloud data lives in (records, the key-value store): the chosen one
// (SyncFolderChoice: $VARNEL_SYNC_FOLDER, else the user's choice), else
// <app-group container>/Library/CloudSync, which no sync tool reads. Pointing several machines at
// a folder their sync tool replicates shares it between them. Not created here.
std::filesystem::path syncFolder();
// The running program's private folder (created, mode 0700): dataHome()/programs/<name>.
std::filesystem::path programDirectory();
// The running program's file name ("Varnel", a test's name...).
std::string executableName();
// The running program's own path.
std::filesystem::path executablePath();
// Creates a folder and the parents it lacks: every folder made is 0700 whatever the umask, the
// folder itself gets `mode`. Folders that exist are left as they are. Never throws: a path that is
// too long or loops through symbolic links is an error like any other.
Result<Unit, std::error_code>
createDirectories(const std::filesystem::path& directory,
                  std::filesystem::perms mode = std::filesystem::perms::owner_all);
// The same, answering only whether the folder is there.
bool ensureDirectory(const std::filesystem::path& directory,
                     std::filesystem::perms mode = std::filesystem::perms::owner_all);
// True when `name` is one path component made of [A-Za-z0-9_.-] and is not "." or "..".
bool isSafeComponent(std::string_view name);
// True when `path`, made absolute and normal, lies inside `folder`.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace paths

namespace files {

Result<std::string, std::error_code> read(const std::filesystem::path& file);
// Opens a file for reading and writing, creating it; it is made 0600 whatever the umask.
// A descriptor, or -1 with errno set.
int openPrivate(const std::filesystem::path& file);
// Creates an empty file when missing; either way the file is made 0600. An existing file is not
// opened: closing a descriptor would drop the fcntl locks that others in the process (SQLite)
// hold on it.
Result<Unit, std::error_code> makePrivateFile(const std::filesystem::path& file);
// Writes through a temporary file in the same folder and a rename; the file gets `mode`. Temporary
// files of this file left by a process that no longer runs are removed first.
Result<Unit, std::error_code> writeAtomically(
    const std::filesystem::path& file, std::string_view bytes,
    std::filesystem::perms mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

} // namespace files
} // namespace foundation
