#pragma once
// A photo delivered by a photo output: the upright picture and its JPEG file data.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Image.hpp"
#include "platform/media/PhotoSettings.hpp"
#include "platform/media/VideoOrientation.hpp"

namespace media {

class CapturePhoto {
  public:
    CapturePhoto(std::optional<graphics::Image> pixels, PhotoSettings settings, VideoOrientation orientation)
        : pixels_(std::move(pixels)), settings_(std::move(settings)), orientation_(orientation) {}

    // The picture's pixels; none when the camera gave nothing.
    const std::optional<graphics::Image>& pixelBuffer() const { return pixels_; }
    // JPEG bytes of the picture (full quality); none without a picture.
    std::optional<std::vector<std::uint8_t>> fileDataRepresentation() const {
        if (!pixels_) return std::nullopt;
        auto data = pixels_->jpegData(1.0);
        if (data.empty()) return std::nullopt;
        return data;
    }
    const PhotoSettings& resolvedSettings() const { return settings_; }
    // The orientation the output's connection had; the pixels are upright whatever it is.
    VideoOrientation videoOrientation() const { return orientation_; }

  private:
    std::optional<graphics::Image> pixels_;
    PhotoSettings settings_;
    VideoOrientation orientation_;
};

} // namespace media
