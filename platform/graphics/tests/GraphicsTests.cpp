#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Blur.hpp"
#include "platform/graphics/DerivedImageCache.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/testing/Testing.hpp"

using namespace graphics;

namespace {

// The pixel at (x, y) as straight RGBA 0...255.
struct Pixel {
    int r, g, b, a;
};
Pixel pixel(const Image& image, int x, int y) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + std::ptrdiff_t{y} * cairo_image_surface_get_stride(s);
    std::uint32_t p = reinterpret_cast<std::uint32_t*>(row)[x];
    int a = p >> 24;
    auto un = [&](int c) { return a ? (c * 255 + a / 2) / a : 0; };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), a};
}

} // namespace

TEST(Text, MeasuresWithTheSystemFontAndItsWeights) {
    TextAttributes regular, bold;
    regular.font = Font::systemFont(17);
    bold.font = Font::systemFont(17, FontWeight::bold);
    Size r = measureText(AttributedString("Hello, world", regular));
    Size b = measureText(AttributedString("Hello, world", bold));
    EXPECT_GT(r.width, 60);
    EXPECT_LT(r.width, 140);
    EXPECT_GT(b.width, r.width);         // bold is wider
    EXPECT_NEAR(r.height, 17 * 1.21, 3); // Inter's line height
    // Monospaced digits: every digit string of a length is as wide as any other.
    TextAttributes mono;
    mono.font = Font::monospacedDigitSystemFont(20, FontWeight::regular);
    EXPECT_DOUBLE_EQ(measureText(AttributedString("1111", mono)).width,
                     measureText(AttributedString("8888", mono)).width);
    EXPECT_NE(measureText(AttributedString("1111", regular)).width,
              measureText(AttributedString("8888", regular)).width);
    // Wrapping to a width makes more lines.
    TextLayout wrapped(AttributedString("one two three four five six seven", regular), 80);
    EXPECT_GT(wrapped.lineCount(), 2);
    TextLayout capped(AttributedString("one two three four five six seven", regular), 80, 2);
    EXPECT_EQ(capped.lineCount(), 2);
}

TEST(Text, RunsMergeAndAttributesApplyToRanges) {
    TextAttributes big;
    big.font = Font::systemFont(30);
    AttributedString s("$12.50", big);
    TextAttributes small;
    small.font = Font::systemFont(15);
    small.baselineOffset = 8;
    s.addAttributes(small, TextRange{0, 1});
    ASSERT_EQ(s.runs().size(), 2u);
    EXPECT_EQ(s.attributesAt(0).baselineOffset, 8);
    EXPECT_EQ(s.attributesAt(0).font->pointSize, 15);
    EXPECT_EQ(s.attributesAt(3).font->pointSize, 30);
    AttributedString t;
    t.append("ab", big);
    t.append("cd", big);
    EXPECT_EQ(t.runs().size(), 1u);
    // Only the seam merges: the appended string's own runs stay as they were.
    AttributedString mixed("e", big);
    mixed.append("f", small);
    mixed.append("", big);
    t.append(mixed);
    t.append(t);
    EXPECT_EQ(t.string(), "abcdefabcdef");
    EXPECT_EQ(t.runs(), (std::vector<AttributedString::Run>{
                            {{0, 5}, big}, {{5, 1}, small}, {{6, 5}, big}, {{11, 1}, small}}));
    // A raised run sits higher than the same glyph beside it on the line.
    TextAttributes plain = small;
    plain.baselineOffset = 0;
    AttributedString pair("$", small);
    pair.append("$", plain);
    Image image = ImageRenderer(Size{60, 50}, 1).image([&](GraphicsContext& ctx) {
        ctx.draw(pair, Point{0, 10});
    });
    double firstWidth = measureText(AttributedString("$", plain)).width;
    auto topInk = [&](int x0, int x1) {
        for (int y = 0; y < 50; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixel(image, x, y).a > 128) return y;
        return 50;
    };
    int split = static_cast<int>(firstWidth);
    EXPECT_EQ(topInk(split, 2 * split) - topInk(0, split), 8);
}

TEST(Drawing, BlendModesTintsAndScale) {
    // Source-in: a colour fill keeps the shape's alpha (how images get tinted).
    Image tinted = ImageRenderer(Size{10, 10}, 2).image([](GraphicsContext& ctx) {
        ctx.setFillColor(Color{0, 0, 0, 1});
        ctx.fill(Rect{0, 0, 5, 10});
        ctx.setBlendMode(BlendMode::sourceIn);
        ctx.setFillColor(Color{1, 0, 0, 1});
        ctx.fill(Rect{0, 0, 10, 10});
    });
    EXPECT_EQ(tinted.width(), 10);
    EXPECT_EQ(cairo_image_surface_get_width(tinted.surface()), 20);
    Pixel left = pixel(tinted, 2, 10), right = pixel(tinted, 15, 10);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.a, 255);
    EXPECT_EQ(right.a, 0);
    // Colour burn darkens a mid grey under a mid colour.
    Image burnt = ImageRenderer(Size{4, 4}, 1).image([](GraphicsContext& ctx) {
        ctx.setFillColor(Color{0.6, 0.6, 0.6, 1});
        ctx.fill(Rect{0, 0, 4, 4});
        ctx.setBlendMode(BlendMode::colorBurn);
        ctx.setFillColor(Color{0.5, 0.5, 0.5, 1});
        ctx.fill(Rect{0, 0, 4, 4});
    });
    EXPECT_LT(pixel(burnt, 1, 1).r, 0.6 * 255 - 20);
    // A template image drawn takes the fill colour; an original one keeps its pixels.
    Image mask = ImageRenderer(Size{4, 4}, 1).image([](GraphicsContext& ctx) {
        ctx.setFillColor(Color{0, 0, 1, 1});
        ctx.fill(Rect{0, 0, 4, 4});
    });
    Image drawn = ImageRenderer(Size{8, 4}, 1).image([&](GraphicsContext& ctx) {
        ctx.setFillColor(Color{0, 1, 0, 1});
        ctx.draw(mask.withRenderingMode(RenderingMode::alwaysTemplate), Rect{0, 0, 4, 4});
        ctx.draw(mask, Rect{4, 0, 4, 4});
    });
    EXPECT_EQ(pixel(drawn, 1, 1).g, 255);
    EXPECT_EQ(pixel(drawn, 5, 1).b, 255);
}

// A blur material over a hard black and white edge: inside its rect the edge becomes a ramp
// (read across the rect's own border from the true neighbours), outside nothing changes; the
// translation and the scale of the context are followed.
TEST(Drawing, BackdropBlurSoftensOnlyWhatLiesUnderItsRect) {
    Image blurred = ImageRenderer(Size{40, 20}, 2).image([](GraphicsContext& ctx) {
        ctx.setFillColor(Color{0, 0, 0, 1});
        ctx.fill(Rect{0, 0, 20, 20});
        ctx.setFillColor(Color{1, 1, 1, 1});
        ctx.fill(Rect{20, 0, 20, 20});
        cairo_translate(ctx.cairo(), 10, 0);
        blurBackdrop(ctx.cairo(), Rect{0, 5, 20, 10}, 2); // 10...30 wide, 5...15 high
    });
    const int y = 20;                        // the middle row, in pixels
    EXPECT_EQ(pixel(blurred, 2, y).r, 0);    // left of the rect
    EXPECT_EQ(pixel(blurred, 78, y).r, 255); // right of it
    EXPECT_EQ(pixel(blurred, 40, 2).r, 255); // above it, at the edge: still hard
    EXPECT_EQ(pixel(blurred, 39, 2).r, 0);
    const int mid = pixel(blurred, 40, y).r;
    EXPECT_GT(mid, 90);
    EXPECT_LT(mid, 165);
    EXPECT_LT(pixel(blurred, 34, y).r, mid);
    EXPECT_GT(pixel(blurred, 46, y).r, mid);
    EXPECT_EQ(pixel(blurred, 22, y).r, 0); // far from the edge the colour stays
    EXPECT_EQ(pixel(blurred, 40, y).a, 255);
}

// The blurs must give exactly the bytes of the plain three box passes (each byte the mean, rounded
// down, of the 2r + 1 bytes of its channel around it, rows then columns, edges repeated), written
// out below, for masks and colour images, radii up to and beyond the image's size.
TEST(Drawing, BlursAreThreePlainBoxPasses) {
    auto plainBlur = [](std::vector<unsigned char> v, int w, int h, int stride, int channels, int r) {
        auto at = [&](int x, int y, int c) -> unsigned char& {
            return v[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * channels + c];
        };
        for (int pass = 0; pass < 3; ++pass) {
            for (bool rows : {true, false}) {
                auto before = v;
                auto was = [&](int x, int y, int c) {
                    return before[static_cast<std::size_t>(y) * stride +
                                  static_cast<std::size_t>(x) * channels + c];
                };
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < channels; ++c) {
                            int sum = 0;
                            for (int k = -r; k <= r; ++k)
                                sum += rows ? was(std::clamp(x + k, 0, w - 1), y, c)
                                            : was(x, std::clamp(y + k, 0, h - 1), c);
                            at(x, y, c) = static_cast<unsigned char>(sum / (2 * r + 1));
                        }
            }
        }
        return v;
    };
    struct Case {
        cairo_format_t format;
        int w, h, radius;
    };
    const Case cases[] = {{CAIRO_FORMAT_A8, 1, 1, 3},       {CAIRO_FORMAT_A8, 37, 23, 1},
                          {CAIRO_FORMAT_A8, 52, 41, 15},    {CAIRO_FORMAT_A8, 9, 30, 40},
                          {CAIRO_FORMAT_ARGB32, 17, 11, 2}, {CAIRO_FORMAT_ARGB32, 40, 26, 9}};
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<unsigned char>(seed >> 24);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " r" + std::to_string(c.radius));
        cairo_surface_t* s = cairo_image_surface_create(c.format, c.w, c.h);
        const int stride = cairo_image_surface_get_stride(s), channels = c.format == CAIRO_FORMAT_A8 ? 1 : 4;
        unsigned char* data = cairo_image_surface_get_data(s);
        // Hard edges and noise: blocks of full and empty bytes with random ones among them.
        for (int y = 0; y < c.h; ++y)
            for (int i = 0; i < stride; ++i)
                data[y * stride + i] = (i / 7 + y / 5) % 3 == 0 ? 255 : (i + y) % 4 == 0 ? 0 : next();
        cairo_surface_mark_dirty(s);
        std::vector<unsigned char> before(data, data + static_cast<std::size_t>(stride) * c.h);
        auto expected = plainBlur(before, c.w, c.h, stride, channels, c.radius);
        if (channels == 1)
            blurAlphaSurface(s, c.radius);
        else
            blurImageSurface(s, c.radius);
        cairo_surface_flush(s);
        for (int y = 0; y < c.h; ++y)
            for (int i = 0; i < c.w * channels; ++i)
                ASSERT_EQ(data[y * stride + i], expected[static_cast<std::size_t>(y) * stride + i])
                    << "byte " << i << " of row " << y;
        cairo_surface_destroy(s);
    }
}

TEST(Images, EncodeDecodeAndNamedAssets) {
    varnel_testing::TempDir dir;
    Image red = ImageRenderer(Size{8, 6}, 1).image([](GraphicsContext& ctx) {
        ctx.setFillColor(Color{1, 0, 0, 1});
        ctx.fill(Rect{0, 0, 8, 6});
    });
    auto png = red.pngData();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = Image::fromPNGData(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (Size{8, 6}));
    EXPECT_EQ(pixel(*back, 3, 3).r, 255);
    auto jpeg = red.jpegData(0.8);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_TRUE(Image::systemImage("star").pngData().empty());

    ASSERT_TRUE(red.writePNG(dir.path() / "dot@2x.png"));
    auto dot = Image::named("dot", dir.path());
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->scale(), 2);
    EXPECT_EQ(dot->size(), (Size{4, 3}));
    std::ofstream(dir.path() / "mark.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20' viewBox='0 0 10 20'><rect "
           "width='10' height='20' fill='#00ff00'/></svg>";
    auto mark = Image::named("mark", dir.path());
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->size(), (Size{10, 20}));
    EXPECT_EQ(mark->scale(), 3);
    EXPECT_EQ(pixel(*mark, 15, 30).g, 255);
    EXPECT_FALSE(Image::named("../mark", dir.path()));
    EXPECT_FALSE(Image::named("missing", dir.path()));
    EXPECT_FALSE(Image::fromPNGData({1, 2, 3}));
}

TEST(Images, AnAssetIsReadOnceWhileItsFileStaysTheSame) {
    varnel_testing::TempDir dir;
    auto svg = [&](int width) {
        std::ofstream(dir.path() / "icon.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='4'><rect width='"
            << width << "' height='4' fill='#0000ff'/></svg>";
    };
    svg(8);
    auto first = Image::named("icon", dir.path()), again = Image::named("icon", dir.path());
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->surface(), again->surface());
    EXPECT_EQ(again->name(), "icon");
    // A changed file is read again.
    svg(12);
    std::filesystem::last_write_time(dir.path() / "icon.svg",
                                     std::filesystem::last_write_time(dir.path() / "icon.svg") +
                                         std::chrono::seconds(5));
    auto changed = Image::named("icon", dir.path());
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), (Size{12, 4}));
    // A file that went away is no image any more.
    std::filesystem::remove(dir.path() / "icon.svg");
    EXPECT_FALSE(Image::named("icon", dir.path()));
}

TEST(Images, DerivedImagesAreDrawnOncePerSourceAndRecipe) {
    DerivedImageCache cache;
    int draws = 0;
    auto square = [](double side, Color color) {
        return ImageRenderer({side, side}, 2).image([&](GraphicsContext& ctx) {
            ctx.setFillColor(color);
            ctx.fill(Rect{0, 0, side, side});
        });
    };
    auto derive = [&](const Image& source, const std::string& recipe) {
        return cache.image(source, recipe, [&] {
            ++draws;
            return square(source.width() / 2, Color{0, 0, 1, 1});
        });
    };
    const Image red = square(8, Color{1, 0, 0, 1});
    const std::string half = DerivedImageCache::recipe("half", {0.5, 1.0 / 3});
    EXPECT_NE(half, DerivedImageCache::recipe("half", {0.5, 0.3333333}));
    auto first = derive(red, half);
    EXPECT_EQ(derive(red, half).surface(), first.surface());
    EXPECT_EQ(draws, 1);
    // Another recipe, another rendering mode or another picture of the same look is drawn anew.
    derive(red, DerivedImageCache::recipe("half", {0.25}));
    derive(red.withRenderingMode(RenderingMode::alwaysTemplate), half);
    derive(square(8, Color{1, 0, 0, 1}), half);
    EXPECT_EQ(draws, 4);
    // A large picture is not kept.
    const Image large = square(1500, Color{1, 0, 0, 1});
    derive(large, half);
    derive(large, half);
    EXPECT_EQ(draws, 6);
}
