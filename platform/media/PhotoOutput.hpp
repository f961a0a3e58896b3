#pragma once
// A session's photo output: takes a still photo from the session's camera and tells a delegate on
// its own delivery queue. Photo requests come from the session queue; the delegate is held weakly
// while the request runs (a delegate gone by then hears nothing).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/SerialQueue.hpp"
#include "platform/media/CaptureDevice.hpp"
#include "platform/media/PhotoCaptureDelegate.hpp"
#include "platform/media/PhotoSettings.hpp"
#include "platform/media/VideoOrientation.hpp"

namespace media {

class PhotoOutput {
  public:
    PhotoOutput() : deliveryQueue_("photo output delivery") {}

    std::vector<std::string> availablePhotoPixelFormatTypes() const { return {"BGRA"}; }
    std::vector<std::string> availablePhotoCodecTypes() const { return {"jpeg"}; }

    bool isHighResolutionCaptureEnabled() const { return highResolution_; }
    void setHighResolutionCaptureEnabled(bool e) { highResolution_ = e; }
    bool isLivePhotoCaptureEnabled() const { return livePhoto_; }
    void setLivePhotoCaptureEnabled(bool e) { livePhoto_ = e; }
    bool isDepthDataDeliveryEnabled() const { return depth_; }
    void setDepthDataDeliveryEnabled(bool e) { depth_ = e; }
    bool isPortraitEffectsMatteDeliveryEnabled() const { return matte_; }
    void setPortraitEffectsMatteDeliveryEnabled(bool e) { matte_ = e; }
    PhotoQualityPrioritization maxPhotoQualityPrioritization() const { return maxQuality_; }
    void setMaxPhotoQualityPrioritization(PhotoQualityPrioritization p) { maxQuality_ = p; }

    // The video connection exists while the output belongs to a session with a camera.
    bool hasVideoConnection() const;
    std::optional<VideoOrientation> videoOrientation() const;
    void setVideoOrientation(VideoOrientation o);

    void capturePhoto(const PhotoSettings& settings, const std::weak_ptr<PhotoCaptureDelegate>& delegate);
    // The last settings asked for (tests).
    std::optional<PhotoSettings> lastSettings() const;
    // Blocks until every request so far was delivered.
    void waitUntilDelivered() { deliveryQueue_.waitUntilIdle(); }

    // Set by the session when the output is added or the input changes.
    void setDevice(std::shared_ptr<CaptureDevice> device);

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<CaptureDevice> device_;
    VideoOrientation orientation_ = VideoOrientation::landscapeRight;
    std::optional<PhotoSettings> lastSettings_;
    bool highResolution_ = false, livePhoto_ = false, depth_ = false, matte_ = false;
    PhotoQualityPrioritization maxQuality_ = PhotoQualityPrioritization::balanced;
    foundation::SerialQueue deliveryQueue_;
};

} // namespace media
