#pragma once
// Files and standard locations: the app-group container, each program's own store, atomic writes,
// and the one checked read of files that someone else may have written.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/foundation/Result.hpp"

namespace foundation {

inline constexpr std::string_view kAppGroupIdentifier = "group.com.halvenworks.quondel";

namespace paths {

// Root of every location: $VARNEL_HOME (made absolute), else $XDG_DATA_HOME/varnel, else
// <home>/.local/share/varnel, the home from the passwd entry when HOME is unset; with no home at
// all the process stops with a fatal error.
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
// True when `folder` (an absolute path) is a folder that nobody but the user and root can change:
// it and every folder above it belong to the user or root, none is a symbolic link, the folder
// is not writable by others, and a folder above it only when sticky (as /tmp: others cannot move
// the user's entries). What such a folder holds is as trustworthy as the program itself.
bool isTrustedFolder(const std::filesystem::path& folder);
// The build tree the running program lies in: the nearest folder above it holding CMakeCache.txt;
// none for an installed program.
std::optional<std::filesystem::path> buildTree();

} // namespace paths

namespace files {

// Reads a file of our own (a cache, a resource, a file just written).
Result<std::string, std::error_code> read(const std::filesystem::path& file);

// Why readChecked refused a file (errors of refusalCategory()).
enum class Refusal { link = 1, notRegularFile, tooLarge };
const std::error_category& refusalCategory();
std::error_code make_error_code(Refusal refusal);
// True for readChecked's refusals; false for a missing or unreadable file.
bool isRefusal(const std::error_code& error);

// What a file from outside may be.
struct ReadLimit {
    std::size_t maxBytes;
    // The user's own configuration may be a link (into a dotfiles folder); a file of a folder
    // that others write (a sync folder) is never followed out of it.
    bool followLinks = false;
};

// The read of a file that another program or device may have written (a sync folder, the cloud
// key-value store, the widget list): a regular file only, opened without blocking (a FIFO never
// hangs the reader, a device is never opened), links not followed unless `limit` allows, the size
// checked before reading and enforced while reading (a file that grows is caught). A refusal is a
// Refusal error; the caller reports it and treats the file as unreadable.
Result<std::string, std::error_code> readChecked(const std::filesystem::path& file, ReadLimit limit);

// Opens a lock file for reading and writing, creating it; it is made 0600 whatever the umask. A
// link, FIFO or device in its place (a lock file may sit in a folder others write) is never
// opened: it is removed and a file of our own made instead. A descriptor, or -1 with errno set.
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

namespace std {
template <> struct is_error_code_enum<foundation::files::Refusal> : true_type {};
} // namespace std
