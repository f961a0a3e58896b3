#pragma once
// The native-messaging host program run as a browser runs it: a child process with pipes on its
// standard input and output, framed messages in, framed replies out.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class HostProcess {
  public:
    // Starts the host with these arguments (the caller's origin first, as a browser passes it);
    // `addressSpaceLimit` caps the child's memory (bytes).
    explicit HostProcess(std::vector<std::string> arguments,
                         std::optional<long> addressSpaceLimit = std::nullopt);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    void sendFrame(std::uint32_t declaredLength, std::string_view bytes);
    void send(std::string_view json) { sendFrame(static_cast<std::uint32_t>(json.size()), json); }
    // The next reply's text; none when the output ended.
    std::optional<std::string> receive();
    // The reply to one message.
    std::string ask(std::string_view json);
    // Closes the host's input and waits: its exit status.
    int finish();

  private:
    pid_t pid_ = -1;
    int toHost_ = -1;
    int fromHost_ = -1;
};
