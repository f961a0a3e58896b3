#include "app/preferences/Log.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/foundation/Files.hpp"

namespace fs = std::filesystem;

namespace {
std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Log>& slot() {
    static auto* log = new std::shared_ptr<Log>();
    return *log;
}
} // namespace

std::shared_ptr<Log> Log::log() {
    std::lock_guard guard(slotMutex());
    if (!slot()) slot() = std::make_shared<Log>();
    return slot();
}

void Log::setLog(std::shared_ptr<Log> log) {
    std::lock_guard guard(slotMutex());
    slot() = std::move(log);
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
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        std::size_t written = 0;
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
