/*
 * Checks the geometry that leads from recognised text to its place on the screen. The smaller
 * tests fix the reading window, the turn from the upright picture to the sensor and the matching
 * video orientation. The last test chains the transforms and compares the result with a place
 * worked out by hand. The recogniser counts y from the bottom, the preview from the top, so a
 * mistake in one step shows up as a shifted or mirrored box.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "app/scanner/ScannerGeometry.hpp"

namespace {

// Turned points carry rounding errors, so they are compared within a tolerance instead of exactly.
void expectNear(graphics::Point p, graphics::Point q) {
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
}

} // namespace

TEST(ScannerGeometry, WindowByDeviceAndPresentation) {
    struct Case {
        bool pad, popover, fullHeight;
        vision::NormalizedRect roi;
    };
    // The flags stand in the order pad, popover, full height. The last row's window is also the
    // one the box test below uses.
    for (const auto& c : std::vector<Case>{{true, true, false, {0.1, 0.755, 0.8, 0.18}},
                                           {true, false, true, {0.1, 0.73, 0.8, 0.2}},
                                           {false, false, true, {0.2, 0.75, 0.6, 0.2}},
                                           {false, true, false, {0.1, 0.722, 0.8, 0.18}}})
        EXPECT_EQ(ScannerGeometry::regionOfInterest(c.pad, c.popover, c.fullHeight), c.roi);
}

TEST(ScannerGeometry, RotationsTakeUprightPointsToTheSensors) {
    // The top-left corner of the upright picture, and a point right of it.
    struct Case {
        DeviceOrientation orientation;
        graphics::Point corner, right;
    };
    // The corner alone would not show the direction of a turn; the second point does. In portrait
    // a step of 0.5 to the right moves the sensor's y from 1 to 0.5 and leaves x at 0.
    for (const auto& c : std::vector<Case>{
             {DeviceOrientation::portrait, {0, 1}, {0, 0.5}},
             {DeviceOrientation::faceUp, {0, 1}, {0, 0.5}}, // treated as portrait
             {DeviceOrientation::landscapeLeft, {0, 0}, {0.5, 0}},
             {DeviceOrientation::landscapeRight, {1, 1}, {0.5, 1}},
             {DeviceOrientation::portraitUpsideDown, {1, 0}, {1, 0.5}},
         }) {
        const auto t = ScannerGeometry::uiRotationTransform(c.orientation);
        expectNear(t.apply(graphics::Point{0, 0}), c.corner);
        expectNear(t.apply(graphics::Point{0.5, 0}), c.right);
    }
    EXPECT_TRUE(ScannerGeometry::uiRotationTransform(DeviceOrientation::landscapeLeft).isIdentity());
}

TEST(ScannerGeometry, VideoOrientationFollowsTheDeviceAndIgnoresFlatOnes) {
    EXPECT_EQ(ScannerGeometry::videoOrientation(DeviceOrientation::portrait),
              media::VideoOrientation::portrait);
    // Left and right change places between device and video: a device in landscapeLeft goes with
    // video in landscapeRight.
    EXPECT_EQ(ScannerGeometry::videoOrientation(DeviceOrientation::landscapeLeft),
              media::VideoOrientation::landscapeRight);
    EXPECT_EQ(ScannerGeometry::videoOrientation(DeviceOrientation::landscapeRight),
              media::VideoOrientation::landscapeLeft);
    EXPECT_EQ(ScannerGeometry::videoOrientation(DeviceOrientation::portraitUpsideDown),
              media::VideoOrientation::portraitUpsideDown);
    for (auto flat : {DeviceOrientation::faceUp, DeviceOrientation::faceDown, DeviceOrientation::unknown})
        EXPECT_FALSE(ScannerGeometry::videoOrientation(flat));
}

// A box found by the recogniser lands where its text is in the preview, whatever the orientation:
// the transforms and the preview's conversion undo each other.
TEST(ScannerGeometry, RecognitionBoxesLandOnTheirTextInThePreview) {
    const vision::NormalizedRect roi{0.1, 0.722, 0.8, 0.18};
    // A box at the window's lower-left quarter (recogniser coordinates, origin lower left).
    const graphics::Rect box{0, 0, 0.5, 0.5};
    const graphics::Size picture{750, 1000}, layer{320, 400}; // the layer is wider: cut top and bottom
    // The larger of 320 / 750 and 400 / 1000 sets the scale, about 0.427. The picture is then
    // 426.67 high in a layer of 400, so it starts at y = -13.33.
    const auto shown = ScannerGeometry::aspectFillRect(picture, layer);
    EXPECT_NEAR(shown.width(), 320, 1e-9);
    EXPECT_NEAR(shown.origin.y, (400 - 320 * 4.0 / 3) / 2, 1e-9);
    // Upright picture coordinates of the box: x 0.1…0.5, y (from the top) 1 − 0.722 − 0.09 … 1 − 0.722.
    const graphics::Rect expected{shown.origin.x + 0.1 * shown.width(),
                                  shown.origin.y + (1 - 0.812) * shown.height(), 0.4 * shown.width(),
                                  0.09 * shown.height()};
    // Each orientation must give the same rectangle: x 32, y -13.33 + 0.188 * 426.67 = 66.88,
    // width 128, height 38.4.
    for (auto orientation : {DeviceOrientation::portrait, DeviceOrientation::landscapeLeft,
                             DeviceOrientation::landscapeRight, DeviceOrientation::portraitUpsideDown}) {
        // The box is relative to the window, so the transform needs the window as well as the
        // orientation. The conversion below must get the same orientation, or the two turns no
        // longer cancel.
        const auto sensor = ScannerGeometry::visionToAVFTransform(roi, orientation).apply(box);
        const auto r = ScannerGeometry::layerRectForMetadataOutputRect(
            sensor, *ScannerGeometry::videoOrientation(orientation), picture, layer);
        EXPECT_NEAR(r.origin.x, expected.origin.x, 1e-6);
        EXPECT_NEAR(r.origin.y, expected.origin.y, 1e-6);
        EXPECT_NEAR(r.width(), expected.width(), 1e-6);
        EXPECT_NEAR(r.height(), expected.height(), 1e-6);
    }
}
