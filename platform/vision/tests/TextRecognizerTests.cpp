#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include "platform/graphics/Image.hpp"
#include "platform/vision/TextRecognizer.hpp"

namespace {

using vision::ImageOrientation;
using vision::NormalizedRect;
using vision::TextRecognitionOptions;
using vision::TextRecognizer;

struct PhotoText {
    std::string text;
    std::string font;
    double size;
    // Centre of the text, normalised, origin at the top left.
    double cx;
    double cy;
};

// A grey "photo" with dark text, slightly turned, with pixel noise.
graphics::Image photo(int width, int height, const std::vector<PhotoText>& lines, double degrees, unsigned seed) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.88);
    cairo_paint(cr);
    for (const auto& line : lines) {
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string(line.font.c_str());
        pango_font_description_set_absolute_size(font, line.size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, line.text.c_str(), -1);
        int w = 0;
        int h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_save(cr);
        cairo_translate(cr, line.cx * width, line.cy * height);
        cairo_rotate(cr, degrees * M_PI / 180);
        cairo_move_to(cr, -w / 2.0, -h / 2.0);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        pango_font_description_free(font);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-18, 18);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 4; ++x) {
            if (x % 4 == 3) {
                continue;
            }
            auto& byte = data[static_cast<std::ptrdiff_t>(y) * stride + x];
            byte = static_cast<unsigned char>(std::clamp(byte + noise(random), 0, 255));
        }
    }
    cairo_surface_mark_dirty(surface);
    auto image = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

// The same picture stored a quarter turn anticlockwise, as a phone held upright stores it.
graphics::Image storedTurned(const graphics::Image& upright) {
    const int w = static_cast<int>(upright.width());
    const int h = static_cast<int>(upright.height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, h, w);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, w);
    cairo_rotate(cr, -M_PI / 2);
    cairo_set_source_surface(cr, upright.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = graphics::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

std::string allText(const std::vector<vision::RecognizedTextObservation>& observations) {
    std::string out;
    for (const auto& o : observations) {
        for (const auto& c : o.topCandidates(1)) {
            out += c.string() + "\n";
        }
    }
    return out;
}

const NormalizedRect cardSheetRegion{0.1, 0.722, 0.8, 0.18};

TEST(TextRecognizer, ReadsLinesWithConfidenceAndCharacterBoxesInsideTheRegion) {
    auto image = photo(750, 1000, {{"Price $12.99", "DejaVu Sans", 56, 0.5, 0.18}}, 0, 1);
    TextRecognizer recognizer;
    auto lines = recognizer.perform(image, {cardSheetRegion, ImageOrientation::up, false});
    ASSERT_EQ(lines.size(), 1u) << allText(lines);
    const auto best = lines[0].topCandidates(1);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].string(), "Price $12.99");
    EXPECT_GT(best[0].confidence(), 0.5f);
    EXPECT_LE(best[0].confidence(), 1.0f);
    // The price part lies right of the word, both inside the region's unit square.
    auto word = best[0].boundingBox(0, 5);
    auto price = best[0].boundingBox(6, 12);
    ASSERT_TRUE(word && price);
    EXPECT_LT(word->maxX(), price->x + 1e-9);
    for (const auto& box : {*word, *price, lines[0].boundingBox()}) {
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.maxX(), 1);
        EXPECT_LE(box.maxY(), 1);
        EXPECT_GT(box.height, 0.2); // text fills a good part of the band's height
    }
    // A range of the space alone has no ink; ranges outside the text give nothing.
    EXPECT_FALSE(best[0].boundingBox(5, 6));
    EXPECT_FALSE(best[0].boundingBox(6, 40));
    EXPECT_FALSE(best[0].boundingBox(3, 3));
}

TEST(TextRecognizer, ReadsOnlyTheRegionOfInterest) {
    auto image = photo(750, 1000,
                       {{"$45.00", "DejaVu Sans", 60, 0.5, 0.18}, {"GBP 8.10", "DejaVu Sans", 60, 0.5, 0.7}}, 0, 2);
    TextRecognizer recognizer;
    EXPECT_EQ(allText(recognizer.perform(image, {cardSheetRegion, ImageOrientation::up, false})), "$45.00\n");
    EXPECT_EQ(allText(recognizer.perform(image, {{0.1, 0.2, 0.8, 0.2}, ImageOrientation::up, false})), "GBP 8.10\n");
}

TEST(TextRecognizer, TurnsAPhotoStoredSidewaysUpright) {
    auto upright = photo(600, 800, {{"EUR 3,75", "DejaVu Sans", 60, 0.5, 0.18}}, 0, 3);
    TextRecognizer recognizer;
    auto lines = recognizer.perform(storedTurned(upright), {cardSheetRegion, ImageOrientation::right, false});
    EXPECT_EQ(allText(lines), "EUR 3,75\n");
}

TEST(TextRecognizer, FindsNothingOnABlankPhotoAndRejectsAnEmptyRegion) {
    auto blank = photo(400, 600, {}, 0, 4);
    TextRecognizer recognizer;
    EXPECT_EQ(allText(recognizer.perform(blank, {})), "");
    EXPECT_THROW(recognizer.perform(blank, {{0.5, 0.5, 0, 0.2}, ImageOrientation::up, false}),
                 vision::TextRecognitionError);
    EXPECT_THROW(recognizer.perform(graphics::Image::systemImage("camera"), {}), vision::TextRecognitionError);
}

} // namespace
