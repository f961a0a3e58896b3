#pragma once
// The video player of looping, silent clips (the walkthrough's pages), over GStreamer's playbin:
// decoded frames come out of an app sink as images for a view to draw, and the audio always goes
// to a fake sink with the volume at 0, so a clip never makes a sound, whatever else plays. The end
// of an item is told to observers on the main run loop, where a caller that wants a loop seeks to
// the start and plays again. A missing or undecodable file is an item that never plays.
//
// Threads: call it on the main thread; GStreamer's own threads hand frames and the end over to
// the main run loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/foundation/Observable.hpp"
#include "platform/graphics/Image.hpp"

namespace media {

class VideoPlayer : public std::enable_shared_from_this<VideoPlayer> {
  public:
    struct Options {
        // False: frames are decoded as fast as they come (tests), not at the clip's pace.
        bool realTime = true;
    };
    // Options of players made from now on (tests turn real time off).
    static Options& defaultOptions();
    static std::shared_ptr<VideoPlayer> make(Options options = defaultOptions());
    explicit VideoPlayer(Options options);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // The file to play (none: nothing); the player pauses on it.
    void replaceCurrentItem(std::optional<std::filesystem::path> file);
    const std::optional<std::filesystem::path>& currentItem() const { return item_; }
    void play();
    void pause();
    void seekToStart();
    bool isPlaying() const { return playing_; }
    // Always 0: the audio never reaches a sound server.
    double volume() const { return 0; }
    // True when the pipeline's audio output is a fake sink and its volume is 0 and muted.
    bool isSilent() const;

    // The latest decoded frame; none before the first.
    std::optional<graphics::Image> currentFrame() const;
    [[nodiscard]] foundation::ObservationToken observeEnd(std::function<void()> callback);
    [[nodiscard]] foundation::ObservationToken observeFrame(std::function<void()> callback);

  private:
    struct Pipeline;
    void watchBus();
    void frameArrived();

    Options options_;
    std::unique_ptr<Pipeline> pipeline_;
    std::optional<std::filesystem::path> item_;
    bool playing_ = false;
    std::thread busThread_;
    mutable std::mutex frameMutex_;
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
    bool framePending_ = false;
    std::optional<graphics::Image> frame_;
    foundation::ObserverList<> endObservers_;
    foundation::ObserverList<> frameObservers_;
};

} // namespace media
