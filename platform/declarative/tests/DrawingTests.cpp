/*
 * Draws small views offscreen and checks the pixels in two ways. The earlier tests sample a few
 * points chosen well inside or outside the expected ink and compare them with a colour. Tests of
 * drawing shortcuts render the same picture by two routes and compare every byte, allowing a
 * difference of 2 for rounding. Most go through the render helper, while the reference for shadows
 * and the gradient fills work on Cairo surfaces directly and must release what they create.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/declarative/BlendedFill.hpp"
#include "platform/declarative/LinearGradient.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/declarative/tests/support/Pixels.hpp"
#include "platform/graphics/Blur.hpp"

using namespace declarative;
using declarative_testing::near;
using declarative_testing::pixel;
using declarative_testing::surfaceBytes;
using graphics::Color;

namespace {

// The clear colour is both what is expected where nothing was drawn and the fill of rectangles
// that take up space without leaving ink.
const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, clear{0, 0, 0, 0};

// The size is in points and the image has scale pixels for each. The sampled positions in these
// tests are points too, whatever the scale.
graphics::Image render(AnyView view, Size size, double scale = 1) {
    ViewHost host(std::move(view));
    return host.render(size, scale);
}

} // namespace

TEST(DeclarativeDrawing, ShapesFillAndStrokeTheirOutlines) {
    auto image = render(ZStack({Shape::circle().fill(red), Shape::rectangle().stroke(blue, 4)}), {40, 20});
    EXPECT_TRUE(near(pixel(image, 20, 10), red));   // centre of the circle
    EXPECT_TRUE(near(pixel(image, 5, 10), clear));  // beside it (the circle is 20 wide)
    EXPECT_TRUE(near(pixel(image, 0.5, 10), blue)); // half the stroke lies inside the bounds
    // A trimmed outline draws only its part; trimmed to nothing it draws nothing.
    Path line;
    // The line runs the whole 40 points, so trimming to the first half keeps x from 0 to 20: 10 is
    // painted and 30 is not.
    line.addLines({{0, 5}, {40, 5}});
    auto half = render(Shape(line).trim(0, 0.5).stroke(red, 4), {40, 10});
    EXPECT_TRUE(near(pixel(half, 10, 5), red));
    EXPECT_TRUE(near(pixel(half, 30, 5), clear));
    auto none = render(Shape(line).trim(0, 0).stroke(red, 4), {40, 10});
    EXPECT_TRUE(near(pixel(none, 10, 5), clear));
}

TEST(DeclarativeDrawing, DashesWithoutGapsDrawSolid) {
    Path line;
    line.addLines({{0, 5}, {100, 5}});
    StrokeStyle dashed;
    dashed.lineWidth = 4;
    // Painted from 0 to 5 and empty from 5 to 15, so x = 2 falls on a dash and x = 10 in the
    // middle of a gap.
    dashed.dash = {5, 10};
    auto image = render(Shape(line).stroke(red, dashed), {100, 10});
    EXPECT_TRUE(near(pixel(image, 2, 5), red));
    EXPECT_TRUE(near(pixel(image, 10, 5), clear));
    // With no gap the dashes meet end to end, and the point that was empty before must now be
    // painted.
    dashed.dash = {5, 0};
    auto solid = render(Shape(line).stroke(red, dashed), {100, 10});
    EXPECT_TRUE(near(pixel(solid, 10, 5), red));
}

TEST(DeclarativeDrawing, GradientsRunBetweenTheirUnitPoints) {
    // The gradient starts at the bottom, so red belongs at the largest y. The samples are at the
    // centres of the outermost pixels, half a point from the ends, and the wider tolerance covers
    // that small step along the gradient.
    LinearGradient g{Gradient({red, blue}), UnitPoint::bottom(), UnitPoint::top()};
    auto image = render(GradientView(g), {10, 100});
    EXPECT_TRUE(near(pixel(image, 5, 99.5), red, 0.03));
    EXPECT_TRUE(near(pixel(image, 5, 0.5), blue, 0.03));
}

TEST(DeclarativeDrawing, HalfTurnsMirrorAboutTheCentreLine) {
    // A bar at the top of the view, turned half about z and then about the vertical axis, lands at
    // the bottom on the same side.
    auto bar = ZStack(Alignment::topLeading(), {ColorView(red).frame(10, 5), ColorView(clear)}).frame(40, 20);
    // The bar covers x 0 to 10 and y 0 to 5. The first turn takes it to x 30 to 40 and y 15 to 20,
    // and the second mirrors x back to 0 to 10. If the second turn did nothing, the bar would show
    // at (38, 18), which is why that point must be clear.
    auto image = render(
        bar.rotationEffect(Angle::degrees(180)).rotation3DEffect(Angle::degrees(180), 0, 1, 0), {40, 20});
    EXPECT_TRUE(near(pixel(image, 2, 18), red));
    EXPECT_TRUE(near(pixel(image, 2, 2), clear));
    EXPECT_TRUE(near(pixel(image, 38, 18), clear));
}

TEST(DeclarativeDrawing, ScalesAboutTheirAnchor) {
    // Halving the height with the bottom edge held leaves y from 10 to 20 painted. Scaled about
    // the centre it would be 5 to 15.
    auto image = render(ColorView(red).frame(20, 20).scaleEffect(1, 0.5, UnitPoint::bottom()), {20, 20});
    EXPECT_TRUE(near(pixel(image, 10, 15), red));
    EXPECT_TRUE(near(pixel(image, 10, 5), clear));
}

TEST(DeclarativeDrawing, OpacityBlendModesShadowsAndClips) {
    auto faded = render(ColorView(red).opacity(0.5), {10, 10});
    EXPECT_NEAR(pixel(faded, 5, 5).alpha, 0.5, 0.01);

    // Darken keeps the darker of the two in each channel.
    auto darkened = render(ZStack({ColorView(Color{1, 1, 0, 1}),
                                   ColorView(Color{0.5, 1, 1, 1}).blendMode(graphics::BlendMode::darken)}),
                           {10, 10});
    // Channel by channel: the smaller of 1 and 0.5, of 1 and 1, and of 0 and 1.
    EXPECT_TRUE(near(pixel(darkened, 5, 5), Color{0.5, 1, 0, 1}));

    // The shadow falls below and beside the shape, fading out.
    auto shadowed = render(ColorView(red).frame(20, 20).shadow(Color{0, 0, 0, 1}, 6, 0, 8), {60, 70}, 2);
    EXPECT_TRUE(near(pixel(shadowed, 30, 35), red));
    // The first sample is 3 below the square but still within the moved shadow. The second is 13
    // past the shadow's unblurred edge, so it must be fainter.
    double under = pixel(shadowed, 30, 48).alpha, far = pixel(shadowed, 30, 66).alpha;
    EXPECT_GT(under, 0.3);
    EXPECT_LT(far, under);

    auto clipped = render(ColorView(red).frame(20, 20).clipShape(Shape::circle()), {20, 20});
    EXPECT_TRUE(near(pixel(clipped, 10, 10), red));
    // placeholder
    EXPECT_TRUE(near(pixel(clipped, 1, 1), clear));
}

// One shape under a blend mode or in an offscreen group is drawn in place; the pixels must be
// those of the same shape drawn through a group, but for rounding (a clear rectangle beside it keeps it from
// being one shape). The shapes are anti-aliased, translucent and gradient-filled, so edges count.
TEST(DeclarativeDrawing, OneShapeDrawnInPlaceLooksAsThroughAGroup) {
    using graphics::BlendMode;
    // Both ends are translucent, so errors in the alpha of the fill show as well as errors in its
    // colour.
    const LinearGradient wash{Gradient({Color{1, 1, 1, 0.9}, Color{0.2, 0.6, 0.9, 0.3}}), UnitPoint::bottom(),
                              UnitPoint::top()};
    const LinearGradient backdrop{Gradient({Color{0.9, 0.2, 0.1, 1}, Color{0.1, 0.3, 0.8, 0.6}}),
                                  UnitPoint::leading(), UnitPoint::trailing()};
    StrokeStyle thin;
    thin.lineWidth = 1.3;
    const AnyView shapes[] = {
        Shape::circle().fill(wash).frame(23.3, 17.7),
        Shape::roundedRectangle(5).stroke(Color{0, 0.5, 0.2, 0.6}, thin).frame(30.5, 12.25),
    };
    // An empty entry stands for drawingGroup instead of a blend mode, and appears as -1 in the
    // trace.
    const std::optional<BlendMode> modes[] = {std::nullopt,          BlendMode::normal,   BlendMode::multiply,
                                              BlendMode::screen,     BlendMode::darken,   BlendMode::lighten,
                                              BlendMode::difference, BlendMode::colorBurn};
    auto pixels = [](const graphics::Image& image) { return surfaceBytes(image.surface()); };
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::to_string(i) + " " + std::to_string(mode ? static_cast<int>(*mode) : -1));
            auto effect = [&](const AnyView& content) {
                return mode ? content.blendMode(*mode) : content.drawingGroup();
            };
            // The extra rectangle is clear and smaller than either shape, so it changes neither
            // the ink nor the size of the stack, only the route by which it is drawn.
            AnyView grouped = ZStack({shapes[i], ColorView(clear).frame(1, 1)});
            // At 3 pixels a point the offset is 0.9 by 1.2 pixels, so the shapes' edges fall
            // between pixels and their anti-aliasing is compared too.
            auto direct =
                render(ZStack({GradientView(backdrop), effect(shapes[i].offset(0.3, 0.4))}), {40, 30}, 3);
            auto viaGroup =
                render(ZStack({GradientView(backdrop), effect(grouped.offset(0.3, 0.4))}), {40, 30}, 3);
            // Rounding of the 8-bit channels may differ by a step or two.
            auto a = pixels(direct), b = pixels(viaGroup);
            // The loop indexes both buffers by the size of the first, so the test must stop here
            // if they differ.
            ASSERT_EQ(a.size(), b.size());
            // Keeping the largest difference gives one failure with a telling number in place of
            // one for each byte.
            int worst = 0;
            for (std::size_t k = 0; k < a.size(); ++k)
                worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
            EXPECT_LE(worst, 2);
        }
    }
}

// Contrast works on the straight colour, so a half-transparent fill keeps its alpha and reaches
// the same channels as an opaque one; 1 leaves the colour as it is.
TEST(DeclarativeDrawing, ContrastPushesChannelsAwayFromMidGrey) {
    const Color muted{0.6, 0.45, 0.5, 1};
    // Four swatches 10 wide without spacing, so their centres are at x = 5, 15, 25 and 35.
    auto row = HStack(VerticalAlignment::center, 0,
                      {Shape::rectangle().fill(muted).frame(10, 10).contrast(10),
                       Shape::rectangle().fill(Color{0.6, 0.45, 0.5, 0.5}).frame(10, 10).contrast(10),
                       Shape::rectangle().fill(muted).frame(10, 10).contrast(1),
                       Shape::rectangle().fill(muted).frame(10, 10).contrast(0)});
    auto image = render(row, {40, 10});
    // The expected channels fit 0.5 plus the contrast times the distance from 0.5. At 10, a
    // channel of 0.6 gives 1.5 and is held at 1, 0.45 gives 0, and 0.5 stays.
    EXPECT_TRUE(near(pixel(image, 5, 5), Color{1, 0, 0.5, 1}, 0.02));
    EXPECT_TRUE(near(pixel(image, 15, 5), Color{1, 0, 0.5, 0.5}, 0.02));
    EXPECT_TRUE(near(pixel(image, 25, 5), muted, 0.02));
    // A contrast of 0 takes away all distance from the middle, leaving plain grey at full alpha.
    EXPECT_TRUE(near(pixel(image, 35, 5), Color{0.5, 0.5, 0.5, 1}, 0.02));
}

// A shadow's content goes through an image no larger than its ink; the pixels must be those of the
// content drawn through a group the size of the canvas, its alpha blurred for the shadow (the
// reference below), but for rounding. The content is centred in the canvas (then shifted), so its
// place is known.
TEST(DeclarativeDrawing, ShadowsLookAsThroughACanvasSizedGroup) {
    const LinearGradient backdrop{Gradient({Color{0.9, 0.8, 0.1, 1}, Color{0.1, 0.3, 0.8, 0.6}}),
                                  UnitPoint::leading(), UnitPoint::trailing()};
    StrokeStyle hairline, wide;
    hairline.lineWidth = 0;
    wide.lineWidth = 9; // half of it reaches beyond the frame
    struct Case {
        const char* name;
        AnyView content;
        // The content size repeats the frame given to the content. The reference works out the
        // place of its mask from it, so the two must be changed together.
        Size contentSize, canvas;
        double scale, radius, x, y;
        Point shift{}; // moves the shadowed content after layout
    };
    const Case cases[] = {
        {"marker",
         ZStack({Shape::circle().fill(red), Shape::circle().stroke(Color{1, 1, 1, 1}, hairline)}).frame(6, 6),
         {6, 6},
         {61, 41},
         3,
         10,
         0,
         8},
        {"stroke beyond its frame",
         Shape::roundedRectangle(3).stroke(Color{0, 0.5, 0.2, 0.6}, wide).frame(20, 10),
         {20, 10},
         {50, 40},
         2,
         4,
         -3,
         2},
        {"turned",
         ColorView(blue).frame(14, 7).rotationEffect(Angle::degrees(33)),
         {14, 7},
         {40, 30},
         3,
         6,
         2,
         3},
        {"hanging off the canvas",
         ColorView(Color{0.2, 0.9, 0.4, 0.7}).frame(24, 16),
         {24, 16},
         {30, 20},
         2,
         5,
         4,
         6,
         {-12, 7}},
        {"hard shadow", Shape::circle().fill(red).frame(11.5, 11.5), {11.5, 11.5}, {30, 30}, 1, 0, 2, 2},
    };
    const Color shade{0.1, 0, 0.2, 0.8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shift is applied outside the shadow, so content and shadow move together and their
        // distance stays x, y.
        auto shown =
            render(ZStack({GradientView(backdrop),
                           c.content.shadow(shade, c.radius, c.x, c.y).offset(c.shift.x, c.shift.y)}),
                   c.canvas, c.scale);

        // Canvas size times scale is a whole number in each case. A fraction would be cut off here
        // and could leave the two images with different sizes.
        const int w = static_cast<int>(c.canvas.width * c.scale),
                  h = static_cast<int>(c.canvas.height * c.scale);
        cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(canvas);
        cairo_scale(cr, c.scale, c.scale);
        ViewHost(GradientView(backdrop)).draw(cr, c.canvas);
        // The content waits in a group because it is needed twice: its alpha makes the shadow, and
        // the group itself is then painted on top.
        cairo_push_group(cr);
        ViewHost(c.content.offset(c.shift.x, c.shift.y)).draw(cr, c.canvas);
        cairo_pattern_t* group = cairo_pop_group(cr);
        // The blur is half the shadow's radius in pixels, and the padding leaves room for it to
        // spread. The marker has radius 10 at scale 3, giving a blur of 15 and a padding of 47;
        // the hard shadow has a blur of 0 and a padding of 2.
        const int blur = static_cast<int>(std::round(c.radius * c.scale / 2)), pad = 3 * blur + 2;
        const double x0 = ((c.canvas.width - c.contentSize.width) / 2 + c.shift.x) * c.scale,
                     y0 = ((c.canvas.height - c.contentSize.height) / 2 + c.shift.y) * c.scale;
        // Rounding outwards keeps the mask on whole pixels with the content inside it. For the
        // marker x0 is (61 - 6) / 2 * 3 = 82.5, so left is 82 - 47 = 35, and the right edge at
        // 100.5 becomes 101 + 47, a width of 113.
        const int left = static_cast<int>(std::floor(x0)) - pad, top = static_cast<int>(std::floor(y0)) - pad;
        const int mw = static_cast<int>(std::ceil(x0 + c.contentSize.width * c.scale)) + pad - left,
                  mh = static_cast<int>(std::ceil(y0 + c.contentSize.height * c.scale)) + pad - top;
        // An alpha-only surface keeps the coverage of what is painted into it and drops the
        // colour, which is all a shadow needs.
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
        cairo_t* m = cairo_create(mask);
        cairo_surface_t* groupSurface = nullptr;
        // This surface is borrowed from the pattern without a new reference, so it is not
        // destroyed here and must be used while the group is alive.
        cairo_pattern_get_surface(group, &groupSurface);
        // Moves the canvas pixel at left, top to the mask's first pixel. Both surfaces are
        // addressed in pixels, as this context has no scale.
        cairo_set_source_surface(m, groupSurface, -left, -top);
        cairo_paint(m);
        cairo_destroy(m);
        graphics::blurAlphaSurface(mask, blur);
        cairo_save(cr);
        // The mask is already in pixels, so the scale is taken off and the shadow's offset is
        // scaled by hand: 8 points at scale 3 move the marker's shadow down by 24 pixels.
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, shade.red, shade.green, shade.blue, shade.alpha);
        cairo_mask_surface(cr, mask, left + c.x * c.scale, top + c.y * c.scale);
        // The scale has to be back before the group is painted, because the group's pattern was
        // made to fit the transform in force when it was popped.
        cairo_restore(cr);
        cairo_set_source(cr, group);
        cairo_paint(cr);
        cairo_pattern_destroy(group);
        cairo_surface_destroy(mask);
        cairo_destroy(cr);

        auto a = surfaceBytes(shown.surface()), b = surfaceBytes(canvas);
        cairo_surface_destroy(canvas);
        ASSERT_EQ(a.size(), b.size());
        int worst = 0;
        for (std::size_t k = 0; k < a.size(); ++k)
            worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
        EXPECT_LE(worst, 2);
    }
}

// A lighten or darken gradient over a rectangle on the pixel grid is blended straight into the
// image; the pixels must be Cairo's for the same fill, but for rounding. Where the transform, the
// edges, the clip or the operator rule that out, nothing is drawn and Cairo draws it.
TEST(DeclarativeDrawing, BlendedGradientFillsMatchCairos) {
    // This one reaches clear at the centre, so the upper half of the rectangle tests a source with
    // no alpha, which must leave the backdrop as it was.
    const LinearGradient wash{Gradient({Color{1, 1, 1, 1}, clear}), UnitPoint::bottom(), UnitPoint::center()};
    const LinearGradient shade{Gradient({Color{0, 0, 0, 1}, clear}), UnitPoint::bottom(), UnitPoint::top()};
    const LinearGradient threeStops{Gradient(std::vector<GradientStop>{{Color{0.9, 0.1, 0.2, 0.8}, 0},
                                                                       {Color{0.1, 0.8, 0.3, 1}, 0.3},
                                                                       {Color{0.2, 0.3, 0.9, 0.3}, 1}}),
                                    UnitPoint::topLeading(), UnitPoint::bottomTrailing()};
    const LinearGradient across{Gradient({Color{0.3, 0.9, 0.9, 0.9}, Color{0.8, 0.2, 0.1, 0.5}}),
                                UnitPoint::leading(), UnitPoint::trailing()};
    // The onGrid rectangle has whole coordinates and is used at whole scales, so it cuts between
    // pixels. The round one cuts through them, which rules out direct blending.
    enum class Clip { none, onGrid, round };
    struct Case {
        const char* name;
        cairo_operator_t op;
        LinearGradient gradient;
        Rect rect;
        double scale;
        // Applied to the rectangle before the scale. Mirrored maps y to 20 - y, taking 2 to 14
        // into 6 to 18, still on the grid at scale 2. Turned is a true rotation, as 0.8 and 0.6
        // squared add up to 1, so the edges become slanted.
        cairo_matrix_t turn; // after the scale
        Clip clip;
        bool inGroup;
        // What fillBlendedGradientRect must return: true if it drew the fill, false if it left it
        // to Cairo.
        bool blendedDirectly;
    };
    const cairo_matrix_t none{1, 0, 0, 1, 0, 0}, mirrored{1, 0, 0, -1, 0, 20},
        turned{0.8, 0.6, -0.6, 0.8, 5, 0};
    const Case cases[] = {
        {"light wash", CAIRO_OPERATOR_LIGHTEN, wash, {0, 0, 30, 20}, 3, none, Clip::none, false, true},
        {"dark wash", CAIRO_OPERATOR_DARKEN, shade, {0, 0, 30, 20}, 2, none, Clip::none, false, true},
        {"three stops, slanted",
         CAIRO_OPERATOR_LIGHTEN,
         threeStops,
         {2, 3, 15, 10},
         2,
         none,
         Clip::none,
         false,
         true},
        {"along x, mirrored",
         CAIRO_OPERATOR_DARKEN,
         across,
         {1, 2, 25, 12},
         2,
         mirrored,
         Clip::none,
         false,
         true},
        {"clipped", CAIRO_OPERATOR_LIGHTEN, threeStops, {0, 0, 30, 20}, 3, none, Clip::onGrid, false, true},
        {"in a group", CAIRO_OPERATOR_DARKEN, threeStops, {0, 0, 30, 20}, 2, none, Clip::onGrid, true, true},
        {"off the grid", CAIRO_OPERATOR_LIGHTEN, wash, {0.2, 0, 10, 10}, 1, none, Clip::none, false, false},
        {"turned", CAIRO_OPERATOR_LIGHTEN, wash, {0, 0, 10, 10}, 2, turned, Clip::none, false, false},
        {"round clip", CAIRO_OPERATOR_LIGHTEN, wash, {0, 0, 30, 20}, 2, none, Clip::round, false, false},
        {"over", CAIRO_OPERATOR_OVER, wash, {0, 0, 30, 20}, 2, none, Clip::none, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Draws a translucent backdrop and then the fill: blended directly, through Cairo, or not.
        enum class Fill { direct, viaCairo, none };
        auto draw = [&](Fill fill, bool& blended) {
            // Large enough for the 30 by 20 points of the backdrop at the largest scale, 3. At
            // smaller scales the rest of the surface just takes the gradient's end colours or
            // stays as it is in all the drawings alike.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 90, 60);
            cairo_t* cr = cairo_create(s);
            cairo_scale(cr, c.scale, c.scale);
            cairo_transform(cr, &c.turn);
            LinearGradient{Gradient({Color{0.9, 0.8, 0.1, 1}, Color{0.1, 0.3, 0.8, 0.4}}),
                           UnitPoint::leading(), UnitPoint::trailing()}
                .setSource(cr, {0, 0, 30, 20});
            cairo_paint(cr);
            cairo_set_source_rgba(cr, 0.7, 0.1, 0.5, 0.6);
            cairo_arc(cr, 12, 9, 6, 0, 2 * M_PI);
            cairo_fill(cr);
            // The clip is set only after the backdrop is drawn, so the backdrop covers the area
            // outside it, where a fill that ignored the clip would show.
            if (c.clip == Clip::onGrid) cairo_rectangle(cr, 3, 2, 20, 11);
            if (c.clip == Clip::round) cairo_arc(cr, 15, 10, 8, 0, 2 * M_PI);
            if (c.clip != Clip::none) cairo_clip(cr);
            // Inside the group the fill meets an empty surface and not the backdrop, so blending
            // over zero alpha is covered as well.
            if (c.inGroup) cairo_push_group(cr);
            // The operator must be set before the direct fill, which has no parameter for it and
            // can only learn it from the context.
            cairo_set_operator(cr, c.op);
            // The test of the route comes first, so the direct fill is not attempted in the other
            // two drawings and they report false.
            blended = fill == Fill::direct && fillBlendedGradientRect(cr, c.rect, c.gradient, c.rect);
            if (fill == Fill::viaCairo) {
                c.gradient.setSource(cr, c.rect);
                cairo_rectangle(cr, c.rect.minX(), c.rect.minY(), c.rect.width(), c.rect.height());
                cairo_fill(cr);
            }
            if (c.inGroup) {
                // The finished group is laid over the backdrop in the ordinary way in every
                // drawing, so a difference can come only from the fill itself.
                cairo_pop_group_to_source(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                cairo_paint(cr);
            }
            cairo_destroy(cr);
            auto out = surfaceBytes(s);
            cairo_surface_destroy(s);
            return out;
        };
        bool blended = false, unused = false;
        auto direct = draw(Fill::direct, blended), viaCairo = draw(Fill::viaCairo, unused),
             backdrop = draw(Fill::none, unused);
        EXPECT_EQ(blended, c.blendedDirectly);
        // For a refused fill the returned false is the whole result, as there are no directly
        // blended pixels to compare.
        if (!blended) continue;
        ASSERT_EQ(direct.size(), viaCairo.size());
        int worst = 0;
        for (std::size_t k = 0; k < direct.size(); ++k)
            worst = std::max(worst, std::abs(int(direct[k]) - int(viaCairo[k])));
        EXPECT_LE(worst, 2);
        // Without this, a fill that claimed success but drew nothing could pass wherever Cairo's
        // own result was close to the backdrop.
        EXPECT_NE(direct, backdrop); // something was drawn
    }
}
