#pragma once
// The queue player of sound files: clearing the queue and starting a new item cuts the sound off.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace media {

class QueuePlayer {
  public:
    virtual ~QueuePlayer() = default;
    virtual void removeAllItems() = 0;
    virtual void insert(const std::filesystem::path& item) = 0;
    virtual void setVolume(float volume) = 0;
    virtual void play() = 0;

    // The process's player (created on first use) unless another was installed.
    static std::shared_ptr<QueuePlayer> shared();
    static void setShared(std::shared_ptr<QueuePlayer> player);
};

// Decodes the queued files (WAV, AIFF, CAF, MP3...) and plays them through PulseAudio on a thread
// of its own; silent when PulseAudio is not built in or no server answers.
class SystemQueuePlayer final : public QueuePlayer {
  public:
    SystemQueuePlayer();
    ~SystemQueuePlayer() override;

    void removeAllItems() override;
    void insert(const std::filesystem::path& item) override;
    void setVolume(float volume) override;
    void play() override;

    // Whether this build can make sound at all.
    static bool hasAudioBackend();
    // Decodes a file into interleaved 16-bit samples; none when the file cannot be read.
    struct Decoded {
        int sampleRate = 0;
        int channels = 0;
        std::vector<std::int16_t> samples;
    };
    static std::optional<Decoded> decode(const std::filesystem::path& file);

  private:
    void run();
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::filesystem::path> queue_;
    float volume_ = 1;
    bool playing_ = false;
    bool stopping_ = false;
    std::atomic<unsigned> generation_{0};
    std::thread worker_;
};

// Records what it is asked to play (tests).
class FakeQueuePlayer final : public QueuePlayer {
  public:
    std::vector<std::filesystem::path> items;  // the queue
    std::vector<std::filesystem::path> played; // the first item at each play()
    float volume = 1;
    int removeAllCount = 0;

    void removeAllItems() override {
        ++removeAllCount;
        items.clear();
    }
    void insert(const std::filesystem::path& item) override { items.push_back(item); }
    void setVolume(float v) override { volume = v; }
    void play() override {
        if (!items.empty()) played.push_back(items.front());
    }
};

} // namespace media
