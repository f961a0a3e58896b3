/*
 * Draws small images, passes them through the image helpers and reads single pixels back to see
 * what was drawn where. Two local helpers make the input: one gives a fixed blue square at scale
 * 2, the other runs any drawing closure at scale 1. Most checks come in pairs, a point that must
 * be covered and a point that must stay empty, so a shape that is shifted or filled by mistake
 * fails too. The key image tests also compare surfaces, which tells a kept image from a fresh
 * drawing.
 */
#include <gtest/gtest.h>

#include "app/interface-kit/DrawnShapes.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/InterfaceKitBundle.hpp"
#include "app/interface-kit/tests/support/Pixels.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/GraphicsContext.hpp"

using graphics::Color;
using graphics::Image;
using graphics::Rect;
using graphics::Size;

namespace {

// A 20 × 20 image: a blue 10 × 10 square in its top-left corner, the rest transparent.
Image squareInCorner() {
    // At scale 2 the 20 × 20 points are backed by 40 × 40 pixels, which lets the tint test see
    // that both size and scale survive.
    return graphics::ImageRenderer(Size{20, 20}, 2).image([](graphics::GraphicsContext& ctx) {
        ctx.setFillColor(Color{0, 0, 1, 1});
        ctx.fill(Rect{0, 0, 10, 10});
    });
}

Image drawn(Size size, const std::function<void(graphics::GraphicsContext&)>& actions) {
    return graphics::ImageRenderer(size, 1).image(actions);
}

struct ImageUtilitiesTest : ::testing::Test {
    // Set before each test, so that a device chosen by another test does not carry over.
    void SetUp() override { device::setCurrent(*device::profileNamed("iPhone SE (1st generation)")); }
};

} // namespace

TEST_F(ImageUtilitiesTest, TintedFillsTheShapeAndKeepsTransparentPartsTransparent) {
    auto image = tinted(squareInCorner(), Color{1, 0, 0, 1});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{20, 20}));
    EXPECT_EQ(image->scale(), 2);
    // The coordinates are points, not pixels: the square covers 20 × 20 pixels at scale 2, so
    // pixel (15, 15) would still be inside it, while point (15, 15) is outside.
    Pixel inside = pixelAt(*image, 5, 5);
    EXPECT_EQ(inside.alpha, 255);
    EXPECT_EQ(inside.red, 255);
    EXPECT_EQ(inside.blue, 0);
    EXPECT_EQ(pixelAt(*image, 15, 15).alpha, 0);
    EXPECT_EQ(pixelAt(*image, 15, 5).alpha, 0);
    // A system symbol gives no tinted image, so callers must handle an empty result.
    EXPECT_FALSE(tinted(Image::systemImage("xmark"), Color{1, 0, 0, 1}));
}

TEST_F(ImageUtilitiesTest, WithBackgroundColorIsOpaqueWithTheTintedImageOverTheBackground) {
    Image image = withBackgroundColor(squareInCorner(), Color{0, 1, 0, 1}, Color{1, 1, 1, 1});
    Pixel corner = pixelAt(image, 5, 5), rest = pixelAt(image, 15, 15);
    EXPECT_EQ(corner.green, 255);
    // No red means that the white background does not shine through the opaque green tint.
    EXPECT_EQ(corner.red, 0);
    EXPECT_EQ(rest.alpha, 255);
    EXPECT_EQ(rest.red, 255);
    // Without a tint colour the image keeps its own blue.
    Image untinted = withBackgroundColor(squareInCorner(), std::nullopt, Color{0, 0, 0, 1});
    EXPECT_EQ(pixelAt(untinted, 5, 5).blue, 255);
}

TEST_F(ImageUtilitiesTest, DrawnShapesStrokeTheirLines) {
    Image plus = drawn(Size{24, 24}, [](auto& ctx) { drawPlus(ctx, Color{0, 0, 0, 1}, Rect{0, 0, 24, 24}); });
    // Lines from x 5 to 19 at y 12 and from y 5 to 19 at x 12 (1 point wide, centred on the line).
    EXPECT_GT(pixelAt(plus, 6, 11.5).alpha, 0);
    EXPECT_GT(pixelAt(plus, 18, 12).alpha, 0);
    EXPECT_GT(pixelAt(plus, 12, 6).alpha, 0);
    // Points 3 and 20 lie just past the two ends of the horizontal line, and (6, 6) lies off both
    // lines, so a filled or overlong shape would fail here.
    EXPECT_EQ(pixelAt(plus, 3, 12).alpha, 0);
    EXPECT_EQ(pixelAt(plus, 20, 12).alpha, 0);
    EXPECT_EQ(pixelAt(plus, 6, 6).alpha, 0);

    Image left = drawn(Size{24, 24}, [](auto& ctx) {
        drawLeftChevron(ctx, Color{0, 0, 0, 1}, Rect{0, 0, 24, 24});
    });
    Image right = drawn(Size{24, 24}, [](auto& ctx) {
        drawRightChevron(ctx, Color{0, 0, 0, 1}, Rect{0, 0, 24, 24});
    });
    // The left chevron's tip is at x 8.5, the right one's at x 15.5, both at y 12.
    EXPECT_GT(pixelAt(left, 8.6, 12).alpha, 0);
    // The two tips mirror each other about the centre, 8.5 + 15.5 = 24, so each image must be
    // blank where the other has its tip; swapped chevrons would fail.
    EXPECT_EQ(pixelAt(left, 15.5, 12).alpha, 0);
    EXPECT_GT(pixelAt(right, 15.4, 12).alpha, 0);
    EXPECT_EQ(pixelAt(right, 8.5, 12).alpha, 0);

    Image check = drawn(Size{48, 48}, [](auto& ctx) {
        drawCheckmark(ctx, Color{0, 0, 0, 1}, Rect{0, 0, 48, 48});
    });
    // On a side of 48 the knee falls at 0.41667 × 48 = 20 and 0.6875 × 48 = 33.
    EXPECT_GT(pixelAt(check, 20, 33).alpha, 0); // the knee at (0.41667, 0.6875)
    EXPECT_EQ(pixelAt(check, 24, 10).alpha, 0);

    Image swap = drawn(Size{88, 88}, [](auto& ctx) {
        drawSwapArcs(ctx, Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 88, 88, 2);
    });
    // The samples stand a third of the side from the centre, 88 / 3 = 29.33, so at y 73.33 and
    // 14.67. The first colour belongs to the upper arc and the second to the lower one.
    Pixel lower = pixelAt(swap, 44, 44 + 88.0 / 3), upper = pixelAt(swap, 44, 44 - 88.0 / 3);
    EXPECT_GT(lower.blue, 200);
    EXPECT_EQ(lower.red, 0);
    EXPECT_GT(upper.red, 200);
    EXPECT_EQ(upper.blue, 0);
}

TEST_F(ImageUtilitiesTest, KeyImagesKeepTheBaseSizeAndDrawTheirText) {
    Image base = drawn(Size{60, 60}, [](auto& ctx) {
        ctx.setFillColor(Color{1, 1, 1, 1});
        ctx.fill(Rect{0, 0, 60, 60});
    });
    const graphics::Font font = graphics::Font::systemFont(14, graphics::FontWeight::bold);
    Image pair = imageWithText("USD", "EUR", base, Color{0, 0, 0, 1}, font);
    Image one = imageWithFittedText("AB", base, Color{0, 0, 0, 1}, font);
    EXPECT_EQ(pair.size(), base.size());
    EXPECT_EQ(one.size(), base.size());
    // Counts the dark samples in a band of rows, every half point from x 10 to 50. The base is
    // white and the text black, so a dark sample can only be text.
    auto darkIn = [](const Image& image, double y0, double y1) {
        int dark = 0;
        for (double y = y0; y < y1; y += 0.5)
            for (double x = 10; x < 50; x += 0.5)
                dark += pixelAt(image, x, y).red < 128;
        return dark;
    };
    EXPECT_GT(darkIn(pair, 8, 22), 0);  // the upper text a quarter down
    EXPECT_GT(darkIn(pair, 32, 48), 0); // the lower text from the middle
    // A single text sits around the middle at y 30: there is no ink in the top 18 points, where
    // the upper text of a pair would already show.
    EXPECT_EQ(darkIn(one, 0, 18), 0);
    EXPECT_GT(darkIn(one, 24, 36), 0);
}

// Faces are kept by everything they are drawn from: the same values give the kept image, any
// other text, colour or font a drawing of its own.
TEST_F(ImageUtilitiesTest, KeyImagesAreKeptByTheirTextsColourAndFont) {
    Image base = drawn(Size{60, 60}, [](auto& ctx) {
        ctx.setFillColor(Color{1, 1, 1, 1});
        ctx.fill(Rect{0, 0, 60, 60});
    });
    const graphics::Font font = graphics::Font::systemFont(14);
    const Color black{0, 0, 0, 1};
    Image first = imageWithText("USD", "EUR", base, black, font);
    // Equal surfaces mean the kept drawing came back; equal pixels alone could also come from
    // drawing it again.
    EXPECT_EQ(imageWithText("USD", "EUR", base, black, font).surface(), first.surface());
    // Each entry changes one thing. USDE with UR joins to the same letters as USD with EUR, so the
    // two texts must be told apart in the key and not merely run together.
    const Image others[] = {imageWithText("EUR", "USD", base, black, font),
                            imageWithText("USDE", "UR", base, black, font),
                            imageWithText("USD", "EUR", base, Color{1, 0, 0, 1}, font),
                            imageWithText("USD", "EUR", base, black, graphics::Font::systemFont(15)),
                            imageWithFittedText("USD", base, black, font)};
    for (const auto& other : others)
        EXPECT_NE(other.surface(), first.surface());
    bool redSomewhere = false;
    for (double y = 30; y < 50 && !redSomewhere; y += 0.5)
        for (double x = 10; x < 50 && !redSomewhere; x += 0.5) {
            // The third entry is the one drawn in red. White also has a high red value, so a low
            // green is needed to tell the text from the base.
            auto p = pixelAt(others[2], x, y);
            redSomewhere = p.red > 200 && p.green < 100;
        }
    EXPECT_TRUE(redSomewhere);
}

TEST_F(ImageUtilitiesTest, ComposedIconIsAJpegSquareOfTheSide) {
    Image background = drawn(Size{10, 10}, [](auto& ctx) {
        ctx.setFillColor(Color{1, 0, 0, 1});
        ctx.fill(Rect{0, 0, 10, 10});
    });
    auto data = composedIconData(background, squareInCorner(), 64);
    ASSERT_TRUE(data);
    // Makes sure that the two bytes read below exist. They are 0xFF 0xD8, the marker that opens a
    // JPEG stream.
    ASSERT_GT(data->size(), 4u);
    EXPECT_EQ((*data)[0], 0xFF);
    EXPECT_EQ((*data)[1], 0xD8);
    // A side of zero gives no data instead of an empty picture.
    EXPECT_FALSE(composedIconData(background, background, 0));
}

TEST_F(ImageUtilitiesTest, TheKitsDrawnImagesAreInItsBundle) {
    for (const char* name : {"drag_indicator", "beta", "expand"}) {
        SCOPED_TRACE(name);
        auto image = InterfaceKitBundle::image(name);
        ASSERT_TRUE(image);
        EXPECT_GT(image->width(), 0);
    }
    EXPECT_FALSE(InterfaceKitBundle::image("no_such_image"));
}
