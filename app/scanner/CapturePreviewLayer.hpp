#pragma once
// The camera's preview: the latest picture of the session's camera, upright, filling the layer
// (cut at its edges). Its connection's video orientation turns capture-output coordinates into
// the layer's points. The picture is refreshed by the owner (refreshFrame) rather than on every
// draw: a file camera decodes a file for each.
#include <memory>
#include <optional>

#include "platform/graphics/Image.hpp"
#include "platform/media/CaptureSession.hpp"
#include "platform/media/VideoOrientation.hpp"
#include "platform/ui/Layer.hpp"

class CapturePreviewLayer : public ui::Layer {
  public:
    explicit CapturePreviewLayer(std::shared_ptr<media::CaptureSession> session = nullptr)
        : session_(std::move(session)) {}

    const std::shared_ptr<media::CaptureSession>& session() const { return session_; }
    // The connection exists while the session has a camera.
    bool hasConnection() const { return session_ && session_->input(); }
    std::optional<media::VideoOrientation> videoOrientation() const {
        if (!hasConnection()) return std::nullopt;
        return orientation_;
    }
    void setVideoOrientation(media::VideoOrientation o) { orientation_ = o; }

    // Takes the camera's current picture.
    void refreshFrame();
    const std::optional<graphics::Image>& frameImage() const { return frame_; }

    // A capture-output rectangle in this layer's coordinates.
    ui::Rect rectForMetadataOutputRectOfInterest(const ui::Rect& metadata) const;

    void drawContent(graphics::GraphicsContext& ctx) const override;

  private:
    graphics::Size pictureSize() const;

    std::shared_ptr<media::CaptureSession> session_;
    media::VideoOrientation orientation_ = media::VideoOrientation::portrait;
    std::optional<graphics::Image> frame_;
};
