#pragma once
// A camera: its settings (focus and exposure modes and points of interest, zoom, focus range) and
// the pictures it gives, a preview frame and a still photo. Settings change only while the
// device is locked for configuration. Subclasses supply the pictures (FileCamera: image files;
// V4L2Camera: a video device). Thread-safe: one mutex guards the settings.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Observable.hpp"
#include "platform/graphics/Geometry.hpp"
#include "platform/graphics/Image.hpp"

namespace media {

enum class FocusMode { locked, autoFocus, continuousAutoFocus };
enum class ExposureMode { locked, autoExpose, continuousAutoExposure };
enum class AutoFocusRangeRestriction { none, near, far };

class CaptureDevice {
  public:
    explicit CaptureDevice(std::string uniqueID) : uniqueID_(std::move(uniqueID)) {}
    virtual ~CaptureDevice() = default;
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    const std::string& uniqueID() const { return uniqueID_; }

    // False when another program holds the device.
    virtual bool lockForConfiguration();
    void unlockForConfiguration();
    bool isLocked() const;

    virtual bool isFocusModeSupported(FocusMode mode) const { return mode == FocusMode::locked; }
    virtual bool isFocusPointOfInterestSupported() const { return false; }
    virtual bool isExposureModeSupported(ExposureMode mode) const { return mode == ExposureMode::locked; }
    virtual bool isExposurePointOfInterestSupported() const { return false; }

    // The setters do nothing unless the device is locked and supports the value.
    void setFocusMode(FocusMode mode);
    void setFocusPointOfInterest(graphics::Point p);
    void setExposureMode(ExposureMode mode);
    void setExposurePointOfInterest(graphics::Point p);
    void setVideoZoomFactor(double factor);
    void setAutoFocusRangeRestriction(AutoFocusRangeRestriction r);

    FocusMode focusMode() const;
    graphics::Point focusPointOfInterest() const;
    ExposureMode exposureMode() const;
    graphics::Point exposurePointOfInterest() const;
    double videoZoomFactor() const;
    AutoFocusRangeRestriction autoFocusRangeRestriction() const;

    // Whether an input can be made from the device now.
    virtual bool canOpen() const { return true; }
    // What the camera sees now, upright; none when it gives nothing.
    virtual std::optional<graphics::Image> previewFrame() = 0;
    // A still photo, upright; none when the camera fails.
    virtual std::optional<graphics::Image> capturePhoto() = 0;

    // The session runs or stops: a video camera starts or stops delivering frames.
    virtual void startStreaming() {}
    virtual void stopStreaming() {}
    // Told, on a thread of the camera's, when a new frame is ready for previewFrame() (once until
    // that frame is taken). Cameras of still files never tell.
    [[nodiscard]] foundation::ObservationToken observeFrames(std::function<void()> observer) {
        return frameObservers_.add(std::move(observer));
    }

  protected:
    void announceFrame() const { frameObservers_.notify(); }

  private:
    std::string uniqueID_;
    mutable std::mutex mutex_;
    bool locked_ = false;
    FocusMode focusMode_ = FocusMode::locked;
    graphics::Point focusPoint_{0.5, 0.5};
    ExposureMode exposureMode_ = ExposureMode::locked;
    graphics::Point exposurePoint_{0.5, 0.5};
    double zoom_ = 1;
    AutoFocusRangeRestriction range_ = AutoFocusRangeRestriction::none;
    foundation::ObserverList<> frameObservers_;
};

} // namespace media
