/*
 * Keeps the camera, the orientation and the last settings under one mutex, and runs each photo
 * request on the delivery queue. A request works on a snapshot taken when it was made, so later
 * changes to the output do not reach it.
 */
#include "platform/media/PhotoOutput.hpp"

namespace media {

bool PhotoOutput::hasVideoConnection() const {
    std::lock_guard lock(mutex_);
    return device_ != nullptr;
}

std::optional<VideoOrientation> PhotoOutput::videoOrientation() const {
    std::lock_guard lock(mutex_);
    if (!device_) return std::nullopt;
    return orientation_;
}

void PhotoOutput::setVideoOrientation(VideoOrientation o) {
    std::lock_guard lock(mutex_);
    orientation_ = o;
}

void PhotoOutput::setDevice(std::shared_ptr<CaptureDevice> device) {
    std::lock_guard lock(mutex_);
    device_ = std::move(device);
}

std::optional<PhotoSettings> PhotoOutput::lastSettings() const {
    std::lock_guard lock(mutex_);
    return lastSettings_;
}

void PhotoOutput::capturePhoto(const PhotoSettings& settings,
                               const std::weak_ptr<PhotoCaptureDelegate>& delegate) {
    std::shared_ptr<CaptureDevice> device;
    VideoOrientation orientation;
    {
        // The lock covers just the copying; the camera and the delegate are called later without
        // it, so a delegate may call back into this output.
        std::lock_guard lock(mutex_);
        lastSettings_ = settings;
        device = device_;
        orientation = orientation_;
    }
    deliveryQueue_.async([settings, delegate, device, orientation] {
        // The strong reference keeps the delegate alive through all four calls. If it is already
        // gone, the camera is not asked for a picture.
        auto tell = delegate.lock();
        if (!tell) return;
        tell->willCapturePhoto(settings);
        std::optional<graphics::Image> picture = device ? device->capturePhoto() : std::nullopt;
        std::optional<std::string> error;
        if (!picture) error = device ? "The camera gave no picture." : "The output has no camera.";
        tell->didCapturePhoto(settings);
        tell->didFinishProcessingPhoto(CapturePhoto(std::move(picture), settings, orientation), error);
        tell->didFinishCapture(settings, error);
    });
}

} // namespace media
