/*
 * Passes one-line messages between processes of the same user over a Unix stream socket and
 * acknowledges each accepted one. A sender connects, writes its line and waits for "ok"; the
 * listener checks the peer, decodes the line, queues it for the main run loop and then replies.
 * The listening side owns a thread that sleeps in poll until a connection or the stop event
 * arrives. Connections are served one after another, so the timeouts matter: a silent peer would
 * otherwise hold up the next one.
 */
#include "app/shell/InstanceChannel.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/RuntimeDirectory.hpp"

namespace {

// None when the path does not fit sun_path with its terminating zero. On Linux that array has 108
// bytes, so 107 characters is the longest path accepted.
std::optional<sockaddr_un> address(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof addr.sun_path) return std::nullopt;
    std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
    return addr;
}

// Returns a connected descriptor that the caller must close, or -1 on any failure. listen also
// uses it to probe whether a socket file still has a listener.
int connectTo(const std::filesystem::path& path) {
    auto addr = address(path);
    if (!addr) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void setTimeouts(int fd, int seconds) {
    timeval tv{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// send may take only part of the data, so the loop drops what was sent and goes on until nothing
// is left.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a peer that has closed into an error return; otherwise SIGPIPE would
        // end the process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// One line of at most `cap` bytes; none when the peer sends more, stops early or is too slow.
std::optional<std::string> readLine(int fd, std::size_t cap) {
    std::string line;
    char buffer[512];
    while (line.find('\n') == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the peer closed before the newline; a negative value includes an expired
        // receive timeout.
        if (n <= 0) return std::nullopt;
        line.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk, so a peer that never sends a newline cannot make the string
        // grow without bound.
        if (line.size() > cap) return std::nullopt;
    }
    return line.substr(0, line.find('\n') + 1);
}

// 64-bit FNV-1a; the multiplication wraps as unsigned arithmetic. Both processes must derive the
// same file name, which std::hash does not promise across separate runs.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::optional<std::filesystem::path> InstanceChannel::socketPath() {
    auto folder = foundation::paths::runtimeDirectory();
    if (!folder) return std::nullopt;
    // One socket per profile, so a throw-away profile never reaches the user's own app.
    std::error_code error;
    // Resolving links and dots lets different spellings of one folder lead to the same socket. If
    // that fails, the unresolved path is hashed instead.
    auto home = std::filesystem::weakly_canonical(foundation::paths::dataHome(), error);
    char name[40];
    // The hash gives a fixed length of 9 + 16 + 5 = 30 characters, which fits the buffer and keeps
    // the socket path short however long the data home is.
    std::snprintf(
        name, sizeof name, "instance-%016llx.sock",
        static_cast<unsigned long long>(fnv1a((error ? foundation::paths::dataHome() : home).string())));
    return *folder / name;
}

bool InstanceChannel::send(const InstanceMessage& message, const std::filesystem::path& path) {
    auto line = message.encoded();
    if (!line) return false;
    int fd = connectTo(path);
    if (fd < 0) return false;
    setTimeouts(fd, 5);
    bool delivered = writeAll(fd, *line);
    if (delivered) {
        auto reply = readLine(fd, 16);
        // Only the exact acknowledgement counts. "refused", a timeout or a closed connection all
        // report the message as not delivered.
        delivered = reply && *reply == "ok\n";
    }
    ::close(fd);
    return delivered;
}

std::unique_ptr<InstanceChannel> InstanceChannel::listen(const std::filesystem::path& path, Handler handler) {
    auto addr = address(path);
    if (!addr) return nullptr;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) == 0;
    // For a Unix socket this error means the path already exists, whether or not a process still
    // listens on it.
    if (!bound && errno == EADDRINUSE) {
        // Someone answers: another instance runs. Nobody: a socket left behind, replaced.
        if (int probe = connectTo(path); probe >= 0) {
            ::close(probe);
            ::close(fd);
            return nullptr;
        }
        // Only a socket owned by this user is removed. lstat does not follow links, so a symbolic
        // link at the path is left alone and the call ends with nullptr.
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) {
            ::unlink(path.c_str());
            bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) == 0;
        }
    }
    // The mode is set before listen, so no peer can connect while the file still has its default
    // permissions.
    if (!bound || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return nullptr;
    }
    // The destructor uses this event to wake the accept thread, which would otherwise wait in poll
    // without limit.
    int stop = ::eventfd(0, EFD_CLOEXEC);
    if (stop < 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<InstanceChannel>(new InstanceChannel(path, fd, stop, std::move(handler)));
}

InstanceChannel::InstanceChannel(std::filesystem::path path, int listener, int stopEvent, Handler handler)
    : path_(std::move(path)), listener_(listener), stopEvent_(stopEvent),
      handler_(std::make_shared<Handler>(std::move(handler))) {
    // Started last, when the descriptors and the handler that the loop reads are already set.
    thread_ = std::thread([this] { acceptLoop(); });
}

// Order matters: signal, join, then close. Closing the descriptors first would let the thread poll
// numbers that may already belong to something else. The join also waits for a connection being
// served.
InstanceChannel::~InstanceChannel() {
    std::uint64_t one = 1;
    (void)!::write(stopEvent_, &one, sizeof one);
    thread_.join();
    ::close(listener_);
    ::close(stopEvent_);
    ::unlink(path_.c_str());
}

void InstanceChannel::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopEvent_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The event is never read back, so it stays signalled, and a stop requested during serve
        // is seen on the next round.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        serve(connection);
        ::close(connection);
    }
}

void InstanceChannel::serve(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    // The kernel supplies these credentials, so the peer cannot choose them. The check comes
    // before any byte is read.
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
        foundation::console::print("InstanceChannel: a message from another user was refused");
        return;
    }
    setTimeouts(connection, 2);
    auto line = readLine(connection, InstanceMessage::maximumLength);
    auto message = line ? InstanceMessage::decode(*line) : std::nullopt;
    if (!message) {
        writeAll(connection, "refused\n");
        return;
    }
    // The channel alone owns the handler, so a message still queued when the channel is destroyed
    // finds nothing to lock and is dropped.
    std::weak_ptr<Handler> weak = handler_;
    foundation::RunLoop::main().post([weak, message = *message] {
        if (auto handler = weak.lock()) (*handler)(message);
    });
    // The reply confirms that the message was queued, not that the handler has run; the sender
    // does not wait for the main run loop.
    writeAll(connection, "ok\n");
}
