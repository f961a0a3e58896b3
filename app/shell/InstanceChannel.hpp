#pragma once
// One running app per profile: the first instance listens on a Unix socket of the user's own
// (a 0700 folder under $XDG_RUNTIME_DIR, else /tmp/varnel-<uid>), and later starts of `varnel
// --open-url` / `--shortcut` hand their message to it instead of opening a second window. Only
// peers of the same user are heard (SO_PEERCRED); messages reach the handler on the main run loop.
//
// Threads: the listener accepts on a thread of its own; the handler runs on the main run loop.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/shell/InstanceMessage.hpp"

class InstanceChannel {
  public:
    using Handler = std::function<void(const InstanceMessage&)>;

    // The socket of the current profile (the data home); none when no private folder can be made.
    static std::optional<std::filesystem::path> socketPath();

    // Hands the message to the instance listening at `path`; false when none answers.
    static bool send(const InstanceMessage& message, const std::filesystem::path& path);

    // Listens at `path`; none when another instance already listens there (or the socket cannot
    // be made). A socket file left by an instance that ended is replaced.
    static std::unique_ptr<InstanceChannel> listen(const std::filesystem::path& path, Handler handler);

    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

  private:
    InstanceChannel(std::filesystem::path path, int listener, int stopEvent, Handler handler);
    void acceptLoop();
    void serve(int connection);

    std::filesystem::path path_;
    int listener_;
    int stopEvent_;
    std::shared_ptr<Handler> handler_;
    std::thread thread_;
};
