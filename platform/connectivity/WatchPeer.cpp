/*
 * Plays the watch on a blocking Unix stream socket that the object owns from connect until its
 * destructor. Incoming bytes gather in buffer_, from which WatchMessage::take cuts messages; what
 * is left over stays there for the next receive. Nothing here locks, so two receiving calls must
 * not overlap.
 */
#include "platform/connectivity/WatchPeer.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/connectivity/WatchMessage.hpp"

namespace connectivity {

std::unique_ptr<WatchPeer> WatchPeer::connect(const std::filesystem::path& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = socketPath.string();
    // The copy below also needs room for the closing zero, so with Linux's 108-byte sun_path the
    // longest path is 107 bytes.
    if (path.size() >= sizeof address.sun_path) return nullptr;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<WatchPeer>(new WatchPeer(fd));
}

WatchPeer::~WatchPeer() {
    ::close(fd_);
}

std::optional<foundation::PropertyDictionary> WatchPeer::receiveApplicationContext(double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        bool broken = false;
        // Buffered messages are looked at before the deadline, so one that is already here is
        // returned even with a timeout of zero. Messages of another kind are dropped.
        while (auto message = WatchMessage::take(buffer_, broken))
            if (message->kind == WatchMessage::applicationContext) return message->body;
        if (broken) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The cast cuts to whole milliseconds, so with 0.9 ms left the wait counts as over.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check above decides.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool WatchPeer::transferUserInfo(const foundation::PropertyDictionary& userInfo) {
    const auto bytes = WatchMessage{WatchMessage::userInfo, userInfo}.encode();
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may accept part of the bytes, so done marks where to resume. MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE, which by default ends the process.
        const auto n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace connectivity
