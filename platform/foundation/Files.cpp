/*
 * Decides where the program keeps its data and does the low-level file work: making folders,
 * reading with a size cap, and replacing files as a whole. Errors in results are either errno
 * values or refusals from a category of their own, so a caller can tell a failed system call from
 * a file that was turned down. A checked read looks at the path, opens it, looks again at the open
 * file and only then reads. An atomic write first clears leftovers of dead writers, fills a
 * temporary file beside the target and renames it over the target.
 */
#include "platform/foundation/Files.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/foundation/Environment.hpp"
#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"

namespace foundation {
namespace fs = std::filesystem;

namespace {

// The generic category holds POSIX codes, so callers can compare the result with std::errc values.
std::error_code errnoCode(int err) {
    return std::error_code(err, std::generic_category());
}

} // namespace

namespace paths {

fs::path dataHome() {
    if (const char* home = std::getenv("VARNEL_HOME"); home && *home) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(home, ec);
        // When the working directory cannot be read, the value is used as given.
        return ec ? fs::path(home) : absolute;
    }
    // A relative XDG_DATA_HOME is ignored, not resolved.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "varnel";
    // Never a shared folder such as /tmp: without a home of the user's own there is nowhere to keep data.
    if (auto home = userHome()) return *home / ".local" / "share" / "varnel";
    fatalError("No home folder for the data: set HOME or VARNEL_HOME.");
}

// Walks up from the target to the nearest folder that exists, then makes the missing ones from the
// outside in. With /a present and /a/b/c wanted, the list is c, b; b is made with 0700 and c with
// `mode`. Folders that already exist keep their permissions.
Result<Unit, std::error_code> createDirectories(const fs::path& directory, fs::perms mode) {
    using R = Result<Unit, std::error_code>;
    fs::path target = directory.lexically_normal();
    // "/a/b/" becomes "/a/b". Otherwise the same folder would be listed twice: made first as a
    // parent with 0700, then found existing, so that `mode` would never be applied.
    if (!target.has_filename() && target.has_parent_path()) target = target.parent_path();
    // The folders that are missing, innermost first.
    std::vector<fs::path> missing;
    for (fs::path p = target; !p.empty(); p = p.parent_path()) {
        struct stat info {};
        // stat follows links, so a link to a folder counts as an existing folder.
        if (::stat(p.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return R::failure(errnoCode(ENOTDIR));
            break;
        }
        // Only a missing entry lets the walk go on; a denied permission, for example, ends it
        // before anything is made.
        if (errno != ENOENT) return R::failure(errnoCode(errno));
        missing.push_back(p);
        // The root is its own parent, so the walk would not end there by itself; a relative path
        // ends at the empty path.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            // Saved because the stat below may overwrite errno.
            const int err = errno;
            struct stat info {};
            // Another process made it meanwhile: it is theirs to set up.
            if (err == EEXIST && ::stat(it->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            return R::failure(errnoCode(err));
        }
        // The umask may have taken bits away: what we make is private and usable.
        const auto wanted = it + 1 == missing.rend() ? static_cast<mode_t>(mode) : mode_t{0700};
        if (::chmod(it->c_str(), wanted) != 0) return R::failure(errnoCode(errno));
    }
    return R::success({});
}

bool ensureDirectory(const fs::path& directory, fs::perms mode) {
    return createDirectories(directory, mode).isSuccess();
}

// The path is returned whether or not the folder could be made, as the result of ensureDirectory
// is not passed on.
fs::path appGroupContainer(std::string_view groupIdentifier) {
    fs::path dir = dataHome() / std::string(groupIdentifier);
    ensureDirectory(dir);
    return dir;
}

fs::path syncFolder() {
    // A chosen folder is returned as it is; only the fallback is placed in, and creates, the group
    // container.
    if (auto chosen = chosenSyncFolder()) return *chosen;
    return appGroupContainer() / "Library" / "CloudSync";
}

fs::path executablePath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    // An empty path means the link could not be read; executableName and buildTree both handle
    // that case.
    return ec ? fs::path() : p;
}

std::string executableName() {
    auto p = executablePath();
    return p.empty() ? std::string("varnel") : p.filename().string();
}

fs::path programDirectory() {
    fs::path dir = dataHome() / "programs" / executableName();
    ensureDirectory(dir);
    return dir;
}

// Accepts one path component of ASCII letters, digits, "_", "-" and ".". A slash or a non-ASCII
// byte is refused, so the name cannot add a level to a path; "." and ".." are refused by name
// because their characters would pass.
bool isSafeComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Compares the paths as text after making both absolute and normal; links are not resolved. For
// the folder /a, the path /a/b gives "b" and is inside, /ab gives "../ab" and is not, and /a
// itself gives "." and does not count as inside.
bool isInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    auto p = fs::absolute(path, ec).lexically_normal();
    if (ec) return false;
    auto f = fs::absolute(folder, ec).lexically_normal();
    if (ec) return false;
    auto rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

// Checks the folder and each parent up to the root: all must be real directories, not links, owned
// by the effective user or root.
bool isTrustedFolder(const fs::path& folder) {
    if (!folder.is_absolute()) return false;
    const uid_t user = ::geteuid();
    bool innermost = true;
    for (fs::path p = folder.lexically_normal(); !p.empty(); p = p.parent_path()) {
        if (p.has_parent_path() && !p.has_filename()) p = p.parent_path(); // a trailing "/"
        struct stat info {};
        if (::lstat(p.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        if (info.st_uid != user && info.st_uid != 0) return false;
        const bool othersWrite = (info.st_mode & S_IWOTH) != 0;
        // A parent that everyone may write to passes only with the sticky bit, which keeps users
        // from renaming or deleting each other's entries. The folder itself may not be open to
        // everyone even then: /tmp fails, while a private folder in /tmp can pass.
        if (othersWrite && (innermost || (info.st_mode & S_ISVTX) == 0)) return false;
        innermost = false;
        if (p == p.root_path()) break;
    }
    return true;
}

// Finds the nearest folder above the executable that holds a CMakeCache.txt. With an unknown
// executable path the loop does not run and the answer is none.
std::optional<fs::path> buildTree() {
    std::error_code ec;
    for (fs::path dir = executablePath().parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "CMakeCache.txt", ec)) return dir;
        if (dir == dir.root_path()) break;
    }
    return std::nullopt;
}

} // namespace paths

namespace files {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

// "<name>.tmp-<pid>-<number>": the pid of the writer, when `entry` is a temporary file of `name`.
std::optional<pid_t> temporaryWriter(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || entry.substr(name.size()).rfind(kTemporaryMark, 0) != 0)
        return std::nullopt;
    std::string_view rest = entry.substr(name.size() + kTemporaryMark.size());
    const auto dash = rest.find('-');
    // Both numbers must have at least one digit; the digit test below would accept empty text. For
    // the name "a.json", the entry "a.json.tmp-412-77" gives 412.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return std::nullopt;
    pid_t pid = 0;
    auto parsed = std::from_chars(rest.data(), rest.data() + dash, pid);
    // A pid too large for pid_t fails to parse. Zero must not get through, since kill would take
    // it for the caller's whole process group.
    if (parsed.ec != std::errc() || pid <= 0) return std::nullopt;
    return pid;
}

// A write that was killed leaves its temporary file behind; the next write of the file clears
// those whose writer no longer runs (a live writer's file is its own business).
void removeAbandonedTemporaries(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const auto writer = temporaryWriter(entry->d_name, name);
        // Files with our own pid are left alone, as another thread may be writing one right now.
        if (!writer || *writer == ::getpid()) continue;
        // Signal 0 only asks whether the process exists. EPERM means it runs under another user,
        // so nothing but ESRCH allows the removal.
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Reads what is left of an open file; more than `cap` bytes is a tooLarge refusal.
Result<std::string, std::error_code> readOpen(int fd, std::size_t cap, std::size_t expected) {
    using R = Result<std::string, std::error_code>;
    std::string out;
    // The expected size is only a hint for the allocation; the loop reads to the end of the file
    // whatever it says.
    out.reserve(std::min(expected, cap));
    char buffer[65536];
    for (;;) {
        // Asks for one byte beyond the cap, to tell a full file from one that is too long. With a
        // cap of 10 and 10 bytes read, room is 1: end of file means success, one more byte means
        // tooLarge.
        const std::size_t room = cap - std::min(cap, out.size()) + 1;
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n < 0) {
            if (errno == EINTR) continue;
            return R::failure(errnoCode(errno));
        }
        if (n == 0) return R::success(std::move(out));
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > cap) return R::failure(Refusal::tooLarge);
    }
}

// Owns a descriptor and closes it on every way out of the scope. Error codes are built before the
// destructor runs, so its close cannot disturb them.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

  private:
    int fd_;
};

class RefusalCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "varnel.files"; }
    std::string message(int value) const override {
        switch (static_cast<Refusal>(value)) {
        case Refusal::link:
            return "a symbolic link, not followed";
        case Refusal::notRegularFile:
            return "not a regular file";
        case Refusal::tooLarge:
            return "larger than such a file may be";
        }
        // Reached for a number that is none of the refusals.
        return "refused";
    }
};

} // namespace

const std::error_category& refusalCategory() {
    // Categories are compared by address, so every refusal has to refer to this one object;
    // isRefusal depends on it.
    static const RefusalCategory category;
    return category;
}

std::error_code make_error_code(Refusal refusal) {
    return {static_cast<int>(refusal), refusalCategory()};
}

bool isRefusal(const std::error_code& error) {
    return error.category() == refusalCategory();
}

Result<std::string, std::error_code> read(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Result<std::string, std::error_code>::failure(errnoCode(errno));
    Descriptor closer(fd);
    // One below the maximum, because readOpen adds 1 to the room left: with the maximum itself the
    // sum would wrap to 0 and the file would read as empty.
    return readOpen(fd, std::numeric_limits<std::size_t>::max() - 1, 0);
}

Result<std::string, std::error_code> readChecked(const fs::path& file, ReadLimit limit) {
    using R = Result<std::string, std::error_code>;
    // A look before opening: opening a FIFO or a device can block or do things of its own.
    struct stat info {};
    // lstat describes the link itself, so the link test below can only hold when links are not
    // followed.
    const int looked = limit.followLinks ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info);
    if (looked != 0) return R::failure(errnoCode(errno));
    if (S_ISLNK(info.st_mode)) return R::failure(Refusal::link);
    if (!S_ISREG(info.st_mode)) return R::failure(Refusal::notRegularFile);
    if (static_cast<std::uintmax_t>(info.st_size) > limit.maxBytes) return R::failure(Refusal::tooLarge);
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (limit.followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        const int err = errno;
        // Made a link since the look.
        if (err == ELOOP && !limit.followLinks) return R::failure(Refusal::link);
        return R::failure(errnoCode(err));
    }
    Descriptor closer(fd);
    // What was opened decides: the file may have been swapped since the look.
    if (::fstat(fd, &info) != 0) return R::failure(errnoCode(errno));
    if (!S_ISREG(info.st_mode)) return R::failure(Refusal::notRegularFile);
    if (static_cast<std::uintmax_t>(info.st_size) > limit.maxBytes) return R::failure(Refusal::tooLarge);
    // The file may still grow after this size was taken, so readOpen applies the cap again to the
    // bytes it reads.
    return readOpen(fd, limit.maxBytes, static_cast<std::size_t>(info.st_size));
}

// Returns a descriptor that the caller must close, or -1 with errno set. Each attempt starts again
// from the look, since the entry can change between the look and the open; after three attempts it
// gives up with EAGAIN.
int openPrivate(const fs::path& file) {
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat info {};
        // Anything but a plain file is taken away rather than opened.
        if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            if (S_ISDIR(info.st_mode)) {
                errno = EISDIR;
                return -1;
            }
            // ENOENT means someone else removed the entry first, which serves as well.
            if (::unlink(file.c_str()) != 0 && errno != ENOENT) return -1;
            continue;
        }
        const int fd = ::open(file.c_str(), flags, 0600);
        if (fd < 0) {
            if (errno == ELOOP) continue; // a link made since the look
            return -1;
        }
        // The opened file itself is checked, as the name may have changed hands after the look.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            continue;
        }
        if (::fchmod(fd, 0600) != 0) {
            // close may change errno, so the cause is kept and put back for the caller.
            const int err = errno;
            ::close(fd);
            errno = err;
            return -1;
        }
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

Result<Unit, std::error_code> makePrivateFile(const fs::path& file) {
    using R = Result<Unit, std::error_code>;
    // O_EXCL makes the open fail on an existing file instead of opening it. This matters for
    // locks: closing any descriptor of a file drops all POSIX record locks the process holds on
    // it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd); // a new file: nobody holds a lock on it yet
    } else if (errno != EEXIST) {
        return R::failure(errnoCode(errno));
    }
    if (::chmod(file.c_str(), 0600) != 0) return R::failure(errnoCode(errno));
    return R::success({});
}

// Readers of the name find either the old contents or the complete new ones, because the bytes go
// to a temporary file that rename puts in place in one step. On a failure the target stays as it
// was and the temporary file is removed.
Result<Unit, std::error_code> writeAtomically(const fs::path& file, std::string_view bytes, fs::perms mode) {
    using R = Result<Unit, std::error_code>;
    auto fail = [](int err) { return R::failure(errnoCode(err)); };
    static thread_local std::mt19937_64 random{std::random_device{}()};
    removeAbandonedTemporaries(file);
    fs::path temp = file;
    // Made in the target's own folder, since rename cannot cross file systems. The pid lets a
    // later write recognise the file as abandoned; the random number keeps the threads of one
    // process apart.
    temp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(random());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return fail(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(err);
        }
        // write may take fewer bytes than offered, so the loop goes on from where it stopped.
        written += static_cast<std::size_t>(n);
    }
    // fchmod restores the bits the umask took at creation. fsync comes before the rename, so that
    // the name is not moved to contents that have not reached the disk.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0 || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(err);
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(err);
    }
    return R::success({});
}

} // namespace files
} // namespace foundation
