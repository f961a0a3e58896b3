#include "platform/foundation/Files.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {
namespace fs = std::filesystem;

namespace paths {

fs::path dataHome() {
    if (const char* home = std::getenv("VARNEL_HOME"); home && *home) return fs::path(home);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "varnel";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "varnel";
}

bool ensureDirectory(const fs::path& directory, fs::perms mode) {
    std::error_code ec;
    if (fs::is_directory(directory, ec)) return true;
    fs::create_directories(directory, ec);
    if (ec && !fs::is_directory(directory)) return false;
    fs::permissions(directory, mode, fs::perm_options::replace, ec);
    return true;
}

fs::path appGroupContainer(std::string_view groupIdentifier) {
    fs::path dir = dataHome() / std::string(groupIdentifier);
    ensureDirectory(dir);
    return dir;
}

fs::path syncFolder() {
    if (const char* dir = std::getenv("VARNEL_SYNC_FOLDER"); dir && *dir && fs::path(dir).is_absolute())
        return dir;
    return appGroupContainer() / "Library" / "CloudSync";
}

fs::path executablePath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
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

bool isSafeComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool isInside(const fs::path& path, const fs::path& folder) {
    auto p = fs::absolute(path).lexically_normal();
    auto f = fs::absolute(folder).lexically_normal();
    auto rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

} // namespace paths

namespace files {

Result<std::string, std::error_code> read(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result<std::string, std::error_code>::failure(std::error_code(errno, std::generic_category()));
    std::string out;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            auto ec = std::error_code(errno, std::generic_category());
            ::close(fd);
            return Result<std::string, std::error_code>::failure(ec);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Result<std::string, std::error_code>::success(std::move(out));
}

Result<Unit, std::error_code> writeAtomically(const fs::path& file, std::string_view bytes, fs::perms mode) {
    using R = Result<Unit, std::error_code>;
    auto fail = [](int err) { return R::failure(std::error_code(err, std::generic_category())); };
    static thread_local std::mt19937_64 random{std::random_device{}()};
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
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
        written += static_cast<std::size_t>(n);
    }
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
