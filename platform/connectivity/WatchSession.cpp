/*
 * Serves watch peers on a Unix socket. activate binds the socket and starts a thread in run, which
 * polls a wake pipe, the listener and the peers, admits peers through accept and hands their
 * messages to the delegate. Contexts go the other way, written by the thread that calls
 * updateApplicationContext. mutex_ guards the peer list, the kept context and the delegate
 * pointer, and is released before the delegate is called, so a delegate may call back into the
 * session.
 */
#include "platform/connectivity/WatchSession.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/connectivity/WatchMessage.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace connectivity {

std::filesystem::path WatchSession::defaultSocketPath() {
    return foundation::paths::appGroupContainer() / "Library" / "Watch" / "session.sock";
}

std::shared_ptr<WatchSession> WatchSession::makeShared() {
    return std::make_shared<WatchSession>(defaultSocketPath());
}

WatchSession::WatchSession(std::filesystem::path socketPath) : socketPath_(std::move(socketPath)) {}

// The byte in the pipe ends the poll in run. The join comes before the lock because the thread
// takes mutex_ itself, and before the closes because it still polls those descriptors.
WatchSession::~WatchSession() {
    if (thread_.joinable()) {
        const char stop = 'x';
        [[maybe_unused]] auto n = ::write(wake_[1], &stop, 1);
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    for (int fd : peers_)
        ::close(fd);
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
    // A session that is not listening leaves the path alone, since the socket there may belong to
    // another one.
    if (listener_ >= 0) ::unlink(socketPath_.c_str());
}

void WatchSession::setDelegate(std::weak_ptr<WatchSessionDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Returns an owning pointer, so the delegate stays alive during a call made after the lock is
// released; null when none is set or it has gone.
std::shared_ptr<WatchSessionDelegate> WatchSession::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

// A repeated call after success returns without telling the delegate. After a failure the state is
// still notActivated and no thread runs, so a later call tries again.
void WatchSession::activate() {
    std::optional<std::string> error;
    {
        std::lock_guard lock(mutex_);
        if (state_ != ActivationState::notActivated || thread_.joinable()) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto path = socketPath_.string();
        if (path.size() >= sizeof address.sun_path) {
            error = "the session's socket path is too long";
        } else if (!foundation::paths::ensureDirectory(socketPath_.parent_path())) {
            error = "cannot make the session's folder";
        } else {
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            // bind fails on a path that exists. lstat does not follow links, so a link or an
            // ordinary file in that place is kept and bind then reports the error.
            struct stat st {};
            // A socket left by a session that ended without removing it.
            if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
            listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // bind creates the socket file with mode 0777 less the mask, here 0600. The mask
            // belongs to the whole process, so it is put back straight after.
            const mode_t previous = ::umask(0177);
            const bool bound = listener_ >= 0 &&
                               ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::umask(previous);
            if (!bound || ::listen(listener_, 4) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
                // The error text is made before close, which could change errno.
                error = std::string("cannot listen for a watch: ") + std::strerror(errno);
                if (listener_ >= 0) ::close(listener_);
                listener_ = -1;
            }
        }
        if (!error) {
            state_ = ActivationState::activated;
            thread_ = std::thread([this] { run(); });
        }
    }
    if (error) foundation::console::print("WatchSession: " + *error);
    // Outside the block above because delegate() locks mutex_, which is not recursive. This call
    // runs on the thread that called activate, not on the session's.
    if (auto d = delegate()) d->activationDidComplete(state_.load(), error);
}

WatchSession::Outcome WatchSession::updateApplicationContext(const foundation::PropertyDictionary& context) {
    if (state_ != ActivationState::activated) return Outcome::failure("the watch session is not activated");
    const auto bytes = WatchMessage{WatchMessage::applicationContext, context}.encode();
    // The 4 is the length prefix: take accepts a text of up to 1048576 bytes, so the framed limit
    // is 1048580. Anything longer would make the peer treat the link as broken, and the kept
    // context stays as it was.
    if (bytes.size() > WatchMessage::maximumSize + 4)
        return Outcome::failure("the application context is too large");
    // Keeping and sending share one lock with accept, so a peer that connects meanwhile either is
    // in the list and gets this context here, or finds it kept and gets it there.
    std::lock_guard lock(mutex_);
    context_ = context;
    for (int fd : peers_)
        send(fd, bytes);
    return Outcome::success({});
}

std::optional<foundation::PropertyDictionary> WatchSession::applicationContext() const {
    std::lock_guard lock(mutex_);
    return context_;
}

std::size_t WatchSession::peerCount() const {
    std::lock_guard lock(mutex_);
    return peers_.size();
}

// Both callers hold mutex_, which stops two messages from mixing on one socket.
void WatchSession::send(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return; // the peer went; the reader notices
        done += static_cast<std::size_t>(n);
    }
}

// Runs on the session's thread when the listener is readable. The user check comes before the peer
// joins the list, so a refused one is sent nothing.
void WatchSession::accept() {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
        foundation::console::print("WatchSession: refused a peer of another user");
        ::close(fd);
        return;
    }
    std::lock_guard lock(mutex_);
    peers_.push_back(fd);
    if (context_) send(fd, WatchMessage{WatchMessage::applicationContext, *context_}.encode());
}

// Unfinished messages wait in buffers, one string per descriptor; the map is local to this thread
// and needs no lock.
void WatchSession::run() {
    std::map<int, std::string> buffers;
    for (;;) {
        // Rebuilt on each pass, as peers come and go. Entry 0 is the wake pipe, entry 1 the
        // listener, and peers start at 2.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        {
            std::lock_guard lock(mutex_);
            for (int fd : peers_)
                fds.push_back({fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        // A peer admitted here is not in fds yet, so it is first read on the next pass.
        if (fds[1].revents & POLLIN) accept();
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            const int fd = fds[i].fd;
            char chunk[4096];
            const auto n = ::recv(fd, chunk, sizeof chunk, 0);
            // Zero means the peer closed its end and a negative value is an error; both drop the
            // peer along with any half message.
            bool broken = n <= 0;
            if (!broken) {
                auto& buffer = buffers[fd];
                buffer.append(chunk, static_cast<std::size_t>(n));
                // take sets broken anew on each call. Whole messages ahead of a bad one are still
                // delivered before the peer is dropped.
                while (auto message = WatchMessage::take(buffer, broken)) {
                    auto d = delegate();
                    if (!d) continue;
                    using Op = WatchSessionDelegate::Op;
                    if (message->kind == WatchMessage::userInfo && d->respondsTo(Op::didReceiveUserInfo))
                        d->didReceiveUserInfo(message->body);
                    else if (message->kind == WatchMessage::applicationContext &&
                             d->respondsTo(Op::didReceiveApplicationContext))
                        d->didReceiveApplicationContext(message->body);
                    // The delegate may own this session: its last reference must not go on this
                    // thread, whose owner joins it.
                    foundation::RunLoop::main().post([d = std::move(d)] {});
                }
            }
            if (broken) {
                // The system reuses descriptor numbers, so leftover bytes would otherwise be put
                // in front of a later peer's first message. The number also leaves peers_ before
                // the close, under the lock, so that no context is sent to a closed or reused
                // descriptor.
                buffers.erase(fd);
                std::lock_guard lock(mutex_);
                peers_.erase(std::remove(peers_.begin(), peers_.end(), fd), peers_.end());
                ::close(fd);
            }
        }
    }
}

} // namespace connectivity
