#pragma once
// A PulseAudio daemon of a test's own: started with its own runtime, state and home folders under
// a temporary folder (it never touches a user's session), anonymous access on its own socket, no
// autospawn, no D-Bus, and null sinks, whose monitors show what was played to them. Tests skip when
// the daemon cannot start (no pulseaudio program, or a machine that refuses it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace media::testing {

class PulseTestServer {
  public:
    // A null sink "varnel_null" without rewinds (the default sink), plus `scriptLines` (server commands such
    // as "load-module module-null-sink sink_name=phones" or "set-default-sink phones").
    explicit PulseTestServer(const std::vector<std::string>& scriptLines = {});
    ~PulseTestServer();
    PulseTestServer(const PulseTestServer&) = delete;
    PulseTestServer& operator=(const PulseTestServer&) = delete;

    bool running() const { return pid_ > 0; }
    // Why it is not running.
    const std::string& failure() const { return failure_; }
    // "unix:<folder>/native".
    std::string serverString() const;
    // Freezes the daemon (it stops answering) and lets it go on.
    void pause();
    void resume();

    // A stream of another client, held open (playing silence) while the object lives.
    class OtherClientStream {
      public:
        explicit OtherClientStream(const std::string& server);
        ~OtherClientStream();
        OtherClientStream(const OtherClientStream&) = delete;
        OtherClientStream& operator=(const OtherClientStream&) = delete;
        bool isOpen() const { return stream_ != nullptr; }

      private:
        void* stream_ = nullptr;
    };

    // Records what reaches a sink from the moment it is made.
    class SinkMonitor {
      public:
        SinkMonitor(const std::string& server, const std::string& sinkName);
        ~SinkMonitor();
        SinkMonitor(const SinkMonitor&) = delete;
        SinkMonitor& operator=(const SinkMonitor&) = delete;
        bool isOpen() const { return stream_ != nullptr; }
        // Reads the sink's audio until a sample louder than `threshold` (of 32767) arrives or
        // `seconds` of audio have passed; whether one arrived.
        bool hearsSoundWithin(double seconds, int threshold = 500);

      private:
        void* stream_ = nullptr;
    };

  private:
    void stop();

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::string failure_;
    std::optional<std::string> previousCookie_;
};

} // namespace media::testing
