#include "platform/widgets/ReloadStampWatch.hpp"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/foundation/Files.hpp"

namespace widgets {

using foundation::RunLoop;

ReloadStampWatch::ReloadStampWatch(std::filesystem::path stampFile, std::function<void()> changed,
                                   double pollInterval, bool useInotify)
    : stampFile_(std::move(stampFile)), changed_(std::move(changed)), pollInterval_(pollInterval),
      self_(std::make_shared<ReloadStampWatch*>(this)) {
    seen_ = signature();
    if (!useInotify || !startInotify()) startPolling();
}

ReloadStampWatch::~ReloadStampWatch() {
    stopInotify();
    if (pollTimer_) RunLoop::main().cancel(pollTimer_);
}

bool ReloadStampWatch::startInotify() {
    const auto folder = stampFile_.parent_path();
    // The folder is watched, not the file: an atomic replacement puts a new file in its place.
    if (!foundation::paths::ensureDirectory(folder)) return false;
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (inotify_ < 0 || stop_ < 0 ||
        inotify_add_watch(inotify_, folder.c_str(),
                          IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR) < 0) {
        stopInotify();
        return false;
    }
    // Taken once the watch stands: every later write is an event.
    seen_ = signature();
    reader_ = std::thread([this] { readEvents(); });
    return true;
}

void ReloadStampWatch::stopInotify() {
    if (reader_.joinable()) {
        const std::uint64_t one = 1;
        if (write(stop_, &one, sizeof one) < 0) {
            // An eventfd write fails only on overflow; the reader is woken already then.
        }
        reader_.join();
    }
    for (int* fd : {&inotify_, &stop_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void ReloadStampWatch::startPolling() {
    if (pollTimer_) return;
    std::weak_ptr<ReloadStampWatch*> weak = self_;
    pollTimer_ = RunLoop::main().scheduleRepeating(pollInterval_, [weak] {
        if (auto self = weak.lock()) (*self)->look();
    });
}

void ReloadStampWatch::readEvents() {
    const std::string name = stampFile_.filename().string();
    alignas(inotify_event) char buffer[4096];
    std::weak_ptr<ReloadStampWatch*> weak = self_;
    for (;;) {
        pollfd p[2]{{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}};
        bool stamp = false, lost = false;
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            lost = true;
        } else if (p[1].revents) {
            return;
        }
        while (!lost) {
            ssize_t n = read(inotify_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_IGNORED) lost = true;
                if (event->mask & IN_Q_OVERFLOW) stamp = true; // events were lost: look anyway
                if (event->len > 0 && name == event->name) stamp = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (lost) lost_ = true;
        if ((stamp || lost) && !lookPosted_.exchange(true))
            RunLoop::main().post([weak] {
                if (auto self = weak.lock()) (*self)->look();
            });
        // The folder went away with its watch (or the descriptor failed): the poll takes over.
        if (lost) return;
    }
}

void ReloadStampWatch::look() {
    lookPosted_ = false;
    if (lost_.exchange(false)) {
        stopInotify();
        startPolling();
    }
    auto now = signature();
    if (now == seen_) return;
    seen_ = now;
    if (!now.empty() && changed_) changed_();
}

std::string ReloadStampWatch::signature() const {
    std::error_code ec;
    auto time = std::filesystem::last_write_time(stampFile_, ec);
    if (ec) return {};
    // The time alone misses two writes within the file system's time resolution; the text counts.
    auto text = foundation::files::read(stampFile_);
    return std::to_string(time.time_since_epoch().count()) + " " + (text.isSuccess() ? text.value() : "");
}

} // namespace widgets
