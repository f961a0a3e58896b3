#pragma once
// A camera that "sees" image files: one photo (PNG or JPEG) or a folder of them, taken in name
// order, one a capture, starting again after the last; or pictures given in memory (tests). For
// machines without a camera and for tests. It focuses and exposes where it is asked (the values
// are kept), and can be told to refuse a lock, an input or a capture.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/media/CaptureDevice.hpp"

namespace media {

class FileCamera : public CaptureDevice {
  public:
    // A file or a folder of files.
    explicit FileCamera(std::filesystem::path source);
    explicit FileCamera(std::vector<graphics::Image> pictures);

    // The files the camera takes, in order (empty for pictures in memory).
    const std::vector<std::filesystem::path>& files() const { return files_; }

    void setRefusesLock(bool r) { refusesLock_ = r; }
    void setRefusesInput(bool r) { refusesInput_ = r; }
    void setFailsCapture(bool f) { failsCapture_ = f; }

    bool lockForConfiguration() override;
    bool isFocusModeSupported(FocusMode) const override { return true; }
    bool isFocusPointOfInterestSupported() const override { return true; }
    bool isExposureModeSupported(ExposureMode) const override { return true; }
    bool isExposurePointOfInterestSupported() const override { return true; }
    bool canOpen() const override { return !refusesInput_ && count() > 0; }
    std::optional<graphics::Image> previewFrame() override;
    std::optional<graphics::Image> capturePhoto() override;

  private:
    std::size_t count() const { return files_.empty() ? pictures_.size() : files_.size(); }
    std::optional<graphics::Image> picture(std::size_t index);

    std::vector<std::filesystem::path> files_;
    std::vector<graphics::Image> pictures_;
    std::mutex mutex_;
    std::size_t next_ = 0;
    std::atomic<bool> refusesLock_{false}, refusesInput_{false}, failsCapture_{false};
};

} // namespace media
