/*
 * Places the capture window on the picture and carries rectangles between the recogniser, the
 * camera sensor and the preview. visionToAVFTransform chains the window, flip and rotation steps
 * into one transform towards the sensor; layerRectForMetadataOutputRect goes the other way,
 * turning a sensor rectangle upright and stretching it over the picture as the preview shows it.
 * The two rotations must stay exact inverses, or boxes land away from their text. The functions
 * keep no state.
 */
#include "app/scanner/ScannerGeometry.hpp"

#include <algorithm>
#include <numbers>

using graphics::AffineTransform;

// Since y counts from the bottom, these windows lie in the upper part of the picture; x and width
// centre them (0.1 + 0.8 leaves 0.1 on the right). The popover flag counts only on a pad, the
// sheet flag only elsewhere.
vision::NormalizedRect ScannerGeometry::regionOfInterest(bool pad, bool inPopover, bool fullHeightSheet) {
    if (pad)
        return inPopover ? vision::NormalizedRect{0.1, 0.755, 0.8, 0.18}
                         : vision::NormalizedRect{0.1, 0.73, 0.8, 0.2};
    return fullHeightSheet ? vision::NormalizedRect{0.2, 0.75, 0.6, 0.2}
                           : vision::NormalizedRect{0.1, 0.722, 0.8, 0.18};
}

// The translation acts on the point first: y becomes y − 1, then the scale negates it to 1 − y, so
// 0.722 becomes 0.278.
AffineTransform ScannerGeometry::bottomToTopTransform() {
    return AffineTransform::scale(1, -1).translatedBy(0, -1);
}

AffineTransform ScannerGeometry::roiToGlobalTransform(const vision::NormalizedRect& roi) {
    return AffineTransform::translation(roi.x, roi.y).scaledBy(roi.width, roi.height);
}

// Turning about the origin moves the unit square out of 0…1 and the translation brings it back:
// portrait sends (x, y) to (y, 1 − x). Face up, face down and unknown are handled as portrait.
AffineTransform ScannerGeometry::uiRotationTransform(DeviceOrientation orientation) {
    constexpr double pi = std::numbers::pi;
    switch (orientation) {
    case DeviceOrientation::landscapeLeft:
        return AffineTransform::identity();
    case DeviceOrientation::landscapeRight:
        return AffineTransform::translation(1, 1).rotatedBy(pi);
    case DeviceOrientation::portraitUpsideDown:
        return AffineTransform::translation(1, 0).rotatedBy(pi / 2);
    default:
        return AffineTransform::translation(0, 1).rotatedBy(-pi / 2);
    }
}

AffineTransform ScannerGeometry::visionToAVFTransform(const vision::NormalizedRect& roi,
                                                      DeviceOrientation orientation) {
    // Applied left to right. With the window {0.1, 0.722, 0.8, 0.18} in portrait, (0, 0) goes to
    // (0.1, 0.722), (0.1, 0.278), then (0.278, 0.9).
    return roiToGlobalTransform(roi)
        .concatenating(bottomToTopTransform())
        .concatenating(uiRotationTransform(orientation));
}

std::optional<media::VideoOrientation> ScannerGeometry::videoOrientation(DeviceOrientation orientation) {
    switch (orientation) {
    case DeviceOrientation::portrait:
        return media::VideoOrientation::portrait;
    case DeviceOrientation::portraitUpsideDown:
        return media::VideoOrientation::portraitUpsideDown;
    // Left and right swap here: the device and video enumerations name the landscape sides
    // oppositely.
    case DeviceOrientation::landscapeLeft:
        return media::VideoOrientation::landscapeRight;
    case DeviceOrientation::landscapeRight:
        return media::VideoOrientation::landscapeLeft;
    default:
        return std::nullopt;
    }
}

graphics::Rect ScannerGeometry::aspectFillRect(graphics::Size pictureSize, graphics::Size layerSize) {
    if (pictureSize.width <= 0 || pictureSize.height <= 0) return {0, 0, layerSize.width, layerSize.height};
    // The larger ratio covers both sides: 3000 × 4000 in 390 × 844 scales by 0.211 to 633 × 844,
    // with x at −121.5, so the overhang is cut equally.
    const double scale = std::max(layerSize.width / pictureSize.width, layerSize.height / pictureSize.height);
    const double w = pictureSize.width * scale, h = pictureSize.height * scale;
    return {(layerSize.width - w) / 2, (layerSize.height - h) / 2, w, h};
}

graphics::Rect ScannerGeometry::layerRectForMetadataOutputRect(const graphics::Rect& metadata,
                                                               media::VideoOrientation orientation,
                                                               graphics::Size pictureSize,
                                                               graphics::Size layerSize) {
    // Sensor coordinates back to the upright picture's (top-left origin): the inverse of the
    // rotation that uiRotationTransform applies for the matching device orientation.
    AffineTransform toUpright;
    switch (orientation) {
    case media::VideoOrientation::portrait: // (xs, ys) = (v, 1 − u)
        toUpright = {0, 1, -1, 0, 1, 0};
        break;
    case media::VideoOrientation::portraitUpsideDown: // (xs, ys) = (1 − v, u)
        toUpright = {0, -1, 1, 0, 0, 1};
        break;
    case media::VideoOrientation::landscapeLeft: // a half turn
        toUpright = {-1, 0, 0, -1, 1, 1};
        break;
    case media::VideoOrientation::landscapeRight:
        toUpright = AffineTransform::identity();
        break;
    }
    const auto upright = toUpright.apply(metadata);
    const auto shown = aspectFillRect(pictureSize, layerSize);
    return {shown.origin.x + upright.minX() * shown.width(), shown.origin.y + upright.minY() * shown.height(),
            upright.width() * shown.width(), upright.height() * shown.height()};
}
