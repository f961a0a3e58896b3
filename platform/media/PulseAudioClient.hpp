#pragma once
// The program's one connection to the PulseAudio server: what the default output is, whether
// another client is playing, and playback of decoded sounds on streams of this client.
//
// Threads: any thread may call it; the work runs on the client's own event thread, and calls that
// need an answer wait for it. `finished` callbacks run on that thread. Without libpulse in the
// build, or while no server answers, everything is silent and answers "nothing"; a server is never
// started (no autospawn), and a failed connection is tried again at most every two seconds.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/PcmSound.hpp"
#include "platform/media/SinkDescription.hpp"

namespace media {

class PulseAudioClient {
  public:
    using PlaybackID = std::uint64_t; // 0: nothing plays

    // `server` is a server string ("unix:/run/user/1000/pulse/native"); none for the user's default.
    explicit PulseAudioClient(std::optional<std::string> server = std::nullopt);
    ~PulseAudioClient();
    PulseAudioClient(const PulseAudioClient&) = delete;
    PulseAudioClient& operator=(const PulseAudioClient&) = delete;

    // The process's client of the default server, made on first use.
    static std::shared_ptr<PulseAudioClient> shared();

    // Connects when needed; false while no server answers.
    bool isConnected();
    // The server's default output; none without a server or a default sink.
    std::optional<SinkDescription> defaultSink();
    // True while a stream of another client (another program) plays on any sink.
    bool isOtherClientPlaying();

    // Plays the sound on a stream of its own (media role "event"); 0 when it cannot play.
    // `finished` runs once the sound has played out, not when it was stopped or failed.
    PlaybackID play(std::shared_ptr<const PcmSound> sound, std::string_view name,
                    std::function<void()> finished = {});
    // Cuts a sound off at once; nothing for one that ended.
    void stop(PlaybackID id);
    // Sounds started and not yet ended.
    int activePlaybacks();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace media
