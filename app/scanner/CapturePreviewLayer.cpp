/*
 * Keeps one stored camera picture for both drawing and coordinate conversion, so a new picture
 * size changes what the next conversion answers.
 */
#include "app/scanner/CapturePreviewLayer.hpp"

#include <cairo.h>

#include "app/scanner/ScannerGeometry.hpp"
#include "platform/graphics/GraphicsContext.hpp"

void CapturePreviewLayer::refreshFrame() {
    // Stays empty without a session or an input, so the old picture is dropped instead of
    // remaining on screen.
    std::optional<graphics::Image> picture;
    if (auto input = session_ ? session_->input() : nullptr) picture = input->device()->previewFrame();
    frame_ = std::move(picture);
    changed();
}

graphics::Size CapturePreviewLayer::pictureSize() const {
    // Without a picture the layer stands for a phone camera's 3:4 portrait picture.
    if (frame_ && frame_->width() > 0) return frame_->size();
    return {3, 4};
}

ui::Rect CapturePreviewLayer::rectForMetadataOutputRectOfInterest(const ui::Rect& metadata) const {
    return ScannerGeometry::layerRectForMetadataOutputRect(metadata, orientation_, pictureSize(),
                                                           bounds().size);
}

void CapturePreviewLayer::drawContent(graphics::GraphicsContext& ctx) const {
    const auto b = bounds();
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    // The picture can be larger than the layer, so the clip cuts what hangs over; the black
    // beneath shows while there is no picture.
    cairo_rectangle(cr, 0, 0, b.width(), b.height());
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (frame_) {
        const auto shown = ScannerGeometry::aspectFillRect(frame_->size(), b.size);
        graphics::drawImage(cr, *frame_, shown, graphics::Color{0, 0, 0, 1});
    }
    cairo_restore(cr);
}
