/*
 * Draws small view trees through the renderer and checks the resulting pixels. One test compares a
 * whole screen with a stored image within a tolerance; the others read single pixels at chosen
 * points. They change one scene step by step and render it again, so a property set early still
 * holds in later checks unless it is reset.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/device/DeviceProfile.hpp"
#include "platform/testing/Testing.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/GradientLayer.hpp"
#include "platform/ui/Renderer.hpp"
#include "platform/ui/ShapeLayer.hpp"
#include "platform/ui/VisualEffectView.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/demo/TestScreen.hpp"
#include "platform/ui/tests/support/Pixels.hpp"

using namespace ui;
namespace fs = std::filesystem;

namespace {

const fs::path reference = uitest::referenceScreen();

struct RenderTest : uitest::PhoneTest {};

} // namespace

TEST_F(RenderTest, TestScreenMatchesTheReferenceImage) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(demo::makeTestScreen());
    window->makeKeyAndVisible();
    graphics::Image image = Renderer::render(*window, 1);
    // The window was built without a frame, so this pins its default size as well.
    EXPECT_EQ(image.size(), (Size{390, 844}));
    // Only the variable's presence counts, so even a value of 0 rewrites the reference. The run
    // then ends as skipped, since it has compared nothing.
    if (std::getenv("VARNEL_UPDATE_REFERENCES")) {
        ASSERT_TRUE(image.writePNG(reference));
        GTEST_SKIP() << "wrote " << reference;
    }
    auto expected = graphics::Image::fromFile(reference);
    ASSERT_TRUE(expected) << "missing " << reference << " (VARNEL_UPDATE_REFERENCES=1 writes it)";
    uitest::Difference d = uitest::compare(image, *expected);
    ASSERT_TRUE(d.sameSize);
    // Both limits must hold. With 390 × 844 = 329,160 pixels, at most 1,645 may count as off.
    bool close = d.meanChannelDifference < 1.5 && d.fractionOfPixelsOff < 0.005;
    if (!close) image.writePNG(fs::temp_directory_path() / "varnel-test-screen-actual.png");
    EXPECT_TRUE(close) << "mean " << d.meanChannelDifference << ", off " << d.fractionOfPixelsOff
                       << "; the render is in the temporary folder as varnel-test-screen-actual.png";
}

TEST_F(RenderTest, LooksLayersMasksAndAnimationsReachThePixels) {
    varnel_testing::VirtualTime time;
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    // Renders afresh on every call, so each check sees the scene as it is at that moment.
    auto pixel = [&](int x, int y) {
        graphics::Image image = Renderer::render(*window, 1);
        cairo_surface_t* s = image.surface();
        cairo_surface_flush(s);
        // The stride is in bytes, so the row offset is added before the cast, while x counts whole
        // 32-bit pixels. The mask drops the alpha byte.
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s))[x] &
               0xFFFFFF;
    };
    auto box = make<View>(Rect{10, 10, 80, 80});
    box->setBackgroundColor(Color{1, 0, 0, 1});
    box->layer().setCornerRadius(20);
    window->addSubview(box);
    EXPECT_EQ(pixel(50, 50), 0xFF0000u);
    // The corner's circle is centred on (30, 30) with radius 20. This point is about 25 away, so
    // the white behind the box shows.
    EXPECT_EQ(pixel(12, 12), 0xFFFFFFu); // outside the rounded corner
    box->layer().setMaskedCorners(graphics::maxXMaxYCorner);
    // Only the bottom right corner is still rounded, so the top left one is filled again.
    EXPECT_EQ(pixel(12, 12), 0xFF0000u);
    box->layer().setBorderWidth(4);
    box->layer().setBorderColor(Color{0, 0, 1, 1});
    EXPECT_EQ(pixel(11, 50), 0x0000FFu);
    // A gradient sublayer, clipped by the view.
    auto gradient = std::make_shared<GradientLayer>();
    gradient->setFrame(Rect{0, 0, 80, 40});
    // Two equal stops make the expected green exact wherever the pixel lies in the gradient.
    gradient->setColors({Color{0, 1, 0, 1}, Color{0, 1, 0, 1}});
    box->layer().addSublayer(gradient);
    EXPECT_EQ(pixel(50, 30), 0x00FF00u);
    // A shape layer as the mask: only its filled half shows.
    auto shape = std::make_shared<ShapeLayer>();
    shape->setFrame(Rect{0, 0, 80, 80});
    shape->setPath(Path::rect(Rect{0, 0, 40, 80}));
    box->layer().setMask(shape);
    // The mask's filled half spans x 10 to 50 in the window. At y 60 both points lie below the
    // gradient, which ends at 50.
    EXPECT_EQ(pixel(30, 60), 0xFF0000u);
    EXPECT_EQ(pixel(70, 60), 0xFFFFFFu);
    // The checks below read x 50, just outside the filled half, and would see white if the mask
    // stayed on.
    box->layer().setMask(nullptr);
    // The renderer draws presentation values while an animation runs.
    View::animate(1, 0, 0x30000 /* linear */, [&] { box->setBackgroundColor(Color{0, 0, 0, 1}); });
    time.advance(0.5);
    // Halfway through the second, red has fallen from 1 to 0.5; 127.5 of 255 rounds to 0x80.
    EXPECT_EQ(pixel(50, 60), 0x800000u);
    time.advance(1);
    EXPECT_EQ(pixel(50, 60), 0x000000u);
    // Hidden and transparent views draw nothing.
    box->setAlpha(0);
    EXPECT_EQ(pixel(50, 60), 0xFFFFFFu);
}

TEST_F(RenderTest, SnapshotDrawsAViewInItsOwnBounds) {
    auto parent = make<View>(Rect{0, 0, 200, 200});
    auto card = make<View>(Rect{50, 60, 40, 30});
    card->setBackgroundColor(Color{0, 0, 1, 1});
    auto dot = make<View>(Rect{0, 0, 10, 10});
    dot->setBackgroundColor(Color{1, 0, 0, 1});
    card->addSubview(dot);
    parent->addSubview(card);
    // The size stays in points while the surface has 80 × 60 pixels. Pixel (4, 4) is thus point
    // (2, 2), on the dot, and (60, 40) is point (30, 20), on the card alone.
    graphics::Image image = Renderer::snapshot(*card, 2);
    EXPECT_EQ(image.size(), (Size{40, 30}));
    EXPECT_EQ(image.scale(), 2);
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto at = [&](int x, int y) {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                y * cairo_image_surface_get_stride(s))[x];
    };
    EXPECT_EQ(at(4, 4), 0xFFFF0000u);
    EXPECT_EQ(at(60, 40), 0xFF0000FFu);
}

// Content on a vibrancy layer keeps only its shape: it takes a colour from the material (darker
// on light materials, lighter on dark ones, less so for the secondary styles and fills), with a
// little of the blurred backdrop showing through.
TEST_F(RenderTest, VibrantContentTakesItsColourFromTheMaterial) {
    using Vibrancy = VisualEffectView::VibrancyStyle;
    auto window = std::make_shared<Window>(Rect{0, 0, 120, 60});
    auto left = make<View>(Rect{0, 0, 60, 60}), right = make<View>(Rect{60, 0, 60, 60});
    left->setBackgroundColor(Color{1, 0, 0, 1});
    right->setBackgroundColor(Color{0, 0, 1, 1});
    auto blur = make<VisualEffectView>(VisualEffectView::BlurStyle::regular);
    blur->setFrame(window->bounds());
    auto vibrancy = make<VisualEffectView>(VisualEffectView::BlurStyle::regular, true);
    vibrancy->setFrame(window->bounds());
    for (auto x : {10.0, 90.0}) {
        auto square = make<View>(Rect{x, 20, 20, 20});
        square->setBackgroundColor(Color{0, 1, 0, 1});
        vibrancy->contentView()->addSubview(square);
    }
    // The coloured halves go in before the blur so that they lie behind it and form its backdrop.
    for (const auto& v : {left, right, std::static_pointer_cast<View>(blur)})
        window->addSubview(v);
    blur->contentView()->addSubview(vibrancy);

    for (auto style : {UserInterfaceStyle::light, UserInterfaceStyle::dark}) {
        const bool dark = style == UserInterfaceStyle::dark;
        window->setUserInterfaceStyle(style);
        // Above the largest possible difference of two 8-bit channels, so the first style passes
        // the comparison with its predecessor.
        int previousContrast = 256;
        // The order matters: each style must stand out less than the one before it, yet still by
        // more than 20.
        for (auto vibrancyStyle : {Vibrancy::label, Vibrancy::secondaryLabel, Vibrancy::fill}) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(int(vibrancyStyle)));
            vibrancy->setVibrancyStyle(vibrancyStyle);
            auto image = Renderer::render(*window, 1);
            // Both points lie over the red half, one inside the left square and one above it, so
            // they differ only by the content.
            auto content = uitest::pixel(image, 20, 30), material = uitest::pixel(image, 20, 5);
            EXPECT_LT(content.g - content.r, 30); // not the content's green
            // Subtracted the other way round in dark mode, where the content is the lighter of the
            // two, so contrast is positive in both.
            const int contrast = dark ? content.g - material.g : material.g - content.g;
            EXPECT_GT(contrast, 20);
            EXPECT_LT(contrast, previousContrast);
            previousContrast = contrast;
            // The backdrop shows a little: over red the content is redder than over blue.
            EXPECT_GT(content.r, uitest::pixel(image, 100, 30).r);
        }
    }
    // Without an effect the content draws as it is.
    vibrancy->setEffect(std::nullopt);
    EXPECT_EQ(uitest::pixel(Renderer::render(*window, 1), 20, 30), (uitest::Rgb{0, 255, 0}));
}
