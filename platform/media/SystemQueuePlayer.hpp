#pragma once
// The queue player over the sound server: decodes the queued files (decoded sounds are cached) and
// plays them one after another on streams of the program's client; silent without a server.
// Make it with std::make_shared: the next item starts from the client's thread, which reaches the
// player only while it lives.
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/media/PulseAudioClient.hpp"
#include "platform/media/QueuePlayer.hpp"
#include "platform/media/SoundCache.hpp"

namespace media {

class SystemQueuePlayer final : public QueuePlayer, public std::enable_shared_from_this<SystemQueuePlayer> {
  public:
    explicit SystemQueuePlayer(std::shared_ptr<PulseAudioClient> client);
    ~SystemQueuePlayer() override;

    void removeAllItems() override;
    void insert(const std::filesystem::path& item) override;
    void setVolume(float volume) override;
    // Starts the first queued item unless one is sounding.
    void play() override;

    // Whether an item is sounding now.
    bool isPlaying() const;

  private:
    void startNext();
    void itemFinished(std::uint64_t token);

    std::shared_ptr<PulseAudioClient> client_;
    SoundCache cache_;
    mutable std::mutex mutex_;
    std::deque<std::filesystem::path> queue_;
    float volume_ = 1;
    PulseAudioClient::PlaybackID current_ = 0;
    std::uint64_t token_ = 0;         // of the item started last
    std::uint64_t finishedToken_ = 0; // of the item that ended last
};

} // namespace media
