/*
 * Runs a thread that sleeps in poll on two descriptors, an inotify instance and a stop pipe.
 * Changes wake it to read the queued events and decide whether they concern the suffix; a byte in
 * the pipe ends it. Folders are added from other threads, so the set of watch descriptors is
 * guarded by the mutex, which is released before the callback runs.
 */
#include "platform/cloud/DirectoryWatcher.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace cloud {

DirectoryWatcher::DirectoryWatcher(std::string suffix, std::function<void()> onChange)
    : suffix_(std::move(suffix)), onChange_(std::move(onChange)) {
    // Non-blocking, so the read loop in run() ends once the queue is empty instead of hanging
    // there, deaf to the stop pipe.
    inotifyFd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (inotifyFd_ < 0) return;
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(inotifyFd_);
        inotifyFd_ = -1;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

void DirectoryWatcher::stop() {
    // Not joinable when setup failed or an earlier stop has joined it. The callback must not call
    // this: a thread cannot join itself.
    if (thread_.joinable()) {
        char byte = 1;
        [[maybe_unused]] auto n = ::write(stopPipe_[1], &byte, 1);
        thread_.join();
    }
}

DirectoryWatcher::~DirectoryWatcher() {
    // Joined before the descriptors are closed, or the thread could poll a number already reused
    // for another file.
    stop();
    for (int fd : {inotifyFd_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0) ::close(fd);
}

bool DirectoryWatcher::watch(const std::filesystem::path& directory) {
    if (inotifyFd_ < 0) return false;
    const int wd = ::inotify_add_watch(inotifyFd_, directory.c_str(),
                                       IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                           IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (wd < 0) return false;
    std::lock_guard guard(mutex_);
    watches_.insert(wd);
    return true;
}

void DirectoryWatcher::run() {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd fds[2] = {{inotifyFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        bool relevant = false;
        for (;;) {
            const ssize_t n = ::read(inotifyFd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                    relevant = true;
                    if (event->mask & IN_IGNORED) {
                        std::lock_guard guard(mutex_);
                        watches_.erase(event->wd);
                    }
                } else if (event->len > 0) {
                    const std::string_view name(event->name);
                    if (name.ends_with(suffix_) && !name.starts_with(".")) relevant = true;
                }
                // The kernel pads names with NULs and counts them in len: a 5-letter name with len
                // 16 advances 16 + 16 = 32 bytes.
                p += sizeof(inotify_event) + event->len;
            }
        }
        if (relevant && onChange_) onChange_();
    }
}

} // namespace cloud
