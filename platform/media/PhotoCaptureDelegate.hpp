#pragma once
// What a photo output tells about one photo request, in this order, on its delivery queue.
#include <optional>
#include <string>

#include "platform/media/CapturePhoto.hpp"
#include "platform/media/PhotoSettings.hpp"

namespace media {

class PhotoCaptureDelegate {
  public:
    virtual ~PhotoCaptureDelegate() = default;
    virtual void willCapturePhoto(const PhotoSettings&) {}
    virtual void didCapturePhoto(const PhotoSettings&) {}
    // `error` describes a failed capture (the photo then has no pixels).
    virtual void didFinishProcessingPhoto(const CapturePhoto&, const std::optional<std::string>& /*error*/) {}
    virtual void didFinishCapture(const PhotoSettings&, const std::optional<std::string>& /*error*/) {}
};

} // namespace media
