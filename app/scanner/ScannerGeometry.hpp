#pragma once
// The scanner's capture window and coordinate transforms. Recognition boxes are normalised to the
// window with the origin at the lower left; the capture output's coordinates are normalised to
// the camera's sensor (landscape, origin at the top left) and the preview converts those to its
// own points.
#include <optional>

#include "platform/graphics/Geometry.hpp"
#include "platform/media/VideoOrientation.hpp"
#include "platform/vision/NormalizedRect.hpp"

// Numbered as the platform numbers them.
enum class DeviceOrientation {
    unknown = 0,
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeLeft = 3,
    landscapeRight = 4,
    faceUp = 5,
    faceDown = 6
};

class ScannerGeometry {
  public:
    ScannerGeometry() = delete;

    // The window in normalised image coordinates: by device, presentation and sheet height.
    static vision::NormalizedRect regionOfInterest(bool pad, bool inPopover, bool fullHeightSheet);
    // Scale (1, −1) then translate (0, −1): flips normalised coordinates vertically.
    static graphics::AffineTransform bottomToTopTransform();
    // Window coordinates to whole-image coordinates.
    static graphics::AffineTransform roiToGlobalTransform(const vision::NormalizedRect& roi);
    // Upright image coordinates (top-left origin) to the sensor's, for the device orientation.
    static graphics::AffineTransform uiRotationTransform(DeviceOrientation orientation);
    // Recognition coordinates to capture-output coordinates.
    static graphics::AffineTransform visionToAVFTransform(const vision::NormalizedRect& roi,
                                                          DeviceOrientation orientation);
    // The video orientation that follows a device orientation; none for face up, face down and
    // unknown (ignored).
    static std::optional<media::VideoOrientation> videoOrientation(DeviceOrientation orientation);

    // A capture-output rectangle in the points of a preview of `layerSize` that shows a picture of
    // `pictureSize` upright, filling the preview and cut at its edges (aspect fill).
    static graphics::Rect layerRectForMetadataOutputRect(const graphics::Rect& metadata,
                                                         media::VideoOrientation orientation,
                                                         graphics::Size pictureSize,
                                                         graphics::Size layerSize);
    // Where a picture of `pictureSize` lies in a layer of `layerSize` filled by it.
    static graphics::Rect aspectFillRect(graphics::Size pictureSize, graphics::Size layerSize);
};
