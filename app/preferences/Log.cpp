/*
 * Appends text to the log with plain POSIX calls and falls back to an atomic whole-file write when
 * the file cannot be opened. The path is worked out again for each write, so logging moves to the
 * group container once that directory exists.
 */
#include "app/preferences/Log.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"

namespace fs = std::filesystem;

std::shared_ptr<Log> Log::log() {
    return foundation::Shared<Log>::get();
}

fs::path Log::documentsFileURL() {
    return foundation::paths::programDirectory() / "Documents" / "log.txt";
}

fs::path Log::fileURL() {
    auto documents = documentsFileURL();
    std::error_code ec;
    auto container = foundation::paths::appGroupContainer();
    if (fs::is_directory(container, ec)) return container / "log.txt";
    return documents;
}

void Log::write(std::string_view text) {
    std::lock_guard guard(mutex_);
    auto file = fileURL();
    // Without O_CREAT a missing file makes the open fail, which leads to the branch that first
    // creates the folder.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        std::size_t written = 0;
        // One call may accept only part of the text.
        while (written < text.size()) {
            ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return;
    }
    // No file yet: the text becomes the whole file.
    if (foundation::paths::ensureDirectory(file.parent_path()))
        (void)foundation::files::writeAtomically(file, text);
}
