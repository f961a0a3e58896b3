#pragma once
// A video camera (V4L2) read through GStreamer: source → videoconvert → appsink of BGRA frames.
// The pipeline runs while the session runs (startStreaming / stopStreaming) and the newest frame
// is kept, also after a stop: it is what the preview shows and what a photo takes. A photo asked
// of a camera that is not streaming and has no frame yet runs the pipeline for one frame.
//
// Threads: any. Starting and stopping are serialised by one mutex; GStreamer's streaming thread
// hands frames over under a second one, so a stop never waits for a frame to be taken.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/CaptureDevice.hpp"

namespace media {

class V4L2Camera : public CaptureDevice {
  public:
    // The element that makes the frames: v4l2src on `device`, or (tests) another source element
    // such as videotestsrc.
    struct Source {
        std::string element = "v4l2src";
        std::filesystem::path device;
    };

    // The video devices of a folder (/dev) that capture video, in number order (video0, video2,
    // video10): a camera's metadata nodes and other kinds of video devices are left out.
    static std::vector<std::filesystem::path> captureDevices(const std::filesystem::path& folder = "/dev");

    explicit V4L2Camera(const std::filesystem::path& device) : V4L2Camera(Source{"v4l2src", device}) {}
    explicit V4L2Camera(Source source);
    ~V4L2Camera() override;

    // The pipeline could be built and the device can be opened.
    bool canOpen() const override;
    void startStreaming() override;
    void stopStreaming() override;
    bool isStreaming() const;

    std::optional<graphics::Image> previewFrame() override;
    std::optional<graphics::Image> capturePhoto() override;

    // How long a photo waits for a frame when the camera has none yet (5 s by default: a camera
    // may take a second or two to start).
    void setFrameTimeout(std::chrono::milliseconds timeout);
    // Frames received so far.
    std::uint64_t frameCount() const;

  private:
    struct Pipeline;
    void runLocked();
    void haltLocked();
    void frameArrived();
    void streamFailed(const std::string& message);
    // The newest frame, once one newer than `after` arrived, the stream failed or stopped, or the
    // timeout passed.
    std::optional<graphics::Image> waitForFrameAfter(std::uint64_t after);
    std::optional<graphics::Image> newestLocked();

    Source source_;
    std::unique_ptr<Pipeline> pipeline_;

    mutable std::mutex stateMutex_; // running and wanted, and every state change of the pipeline
    bool running_ = false;
    bool wanted_ = false;

    mutable std::mutex frameMutex_; // everything below
    std::condition_variable frameChanged_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t framesAtStart_ = 0;
    std::uint64_t halts_ = 0;
    bool failed_ = false;
    bool framePending_ = false;
    std::optional<graphics::Image> image_;
    std::uint64_t imageFrame_ = 0;
    std::chrono::milliseconds timeout_{5000};
};

} // namespace media
