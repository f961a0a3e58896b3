/*
 * Runs the recogniser on drawn photos whose text is known, so the expected reading is exact. The
 * cases cover character boxes and confidence, the limits of the region, a photo stored sideways,
 * and input with nothing to read. Each case uses a fixed noise seed and its own recogniser.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/Image.hpp"
#include "platform/vision/TextRecognizer.hpp"
#include "platform/vision/testing/PricePhoto.hpp"

namespace {

using vision::ImageOrientation;
using vision::NormalizedRect;
using vision::TextRecognitionOptions;
using vision::TextRecognizer;
using vision::testing::pricePhoto;
using vision::testing::storedTurned;

// Joins the best candidate of each observation, one per line, so a single comparison checks the
// text, the order and the number of lines. No observations give an empty string.
std::string allText(const std::vector<vision::RecognizedTextObservation>& observations) {
    std::string out;
    for (const auto& o : observations) {
        for (const auto& c : o.topCandidates(1)) {
            out += c.string() + "\n";
        }
    }
    return out;
}

// The region's y counts from the bottom edge, while a PhotoText's cy counts from the top. This
// band spans 0.722 to 0.902 from the bottom, which is 0.098 to 0.278 from the top, so text at cy
// 0.18 lies inside it.
const NormalizedRect cardSheetRegion{0.1, 0.722, 0.8, 0.18};

TEST(TextRecognizer, ReadsLinesWithConfidenceAndCharacterBoxesInsideTheRegion) {
    auto image = pricePhoto(750, 1000, {{"Price $12.99", "DejaVu Sans", 56, 0.5, 0.18}}, 0, 1);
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
    // Ranges are half open: 0 to 5 is "Price", 5 is the space, and 6 to 12 is "$12.99".
    auto price = best[0].boundingBox(6, 12);
    ASSERT_TRUE(word && price);
    // The small slack allows for rounding where the two boxes touch.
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
    // The text has 12 characters, so 40 lies past its end; the range 3 to 3 below is empty.
    EXPECT_FALSE(best[0].boundingBox(6, 40));
    EXPECT_FALSE(best[0].boundingBox(3, 3));
}

TEST(TextRecognizer, ReadsOnlyTheRegionOfInterest) {
    auto image = pricePhoto(
        750, 1000, {{"$45.00", "DejaVu Sans", 60, 0.5, 0.18}, {"GBP 8.10", "DejaVu Sans", 60, 0.5, 0.7}}, 0,
        2);
    TextRecognizer recognizer;
    EXPECT_EQ(allText(recognizer.perform(image, {cardSheetRegion, ImageOrientation::up, false})), "$45.00\n");
    // From 0.2 to 0.4 above the bottom is 0.6 to 0.8 from the top, which holds the line at cy 0.7
    // and leaves out the one at 0.18.
    EXPECT_EQ(allText(recognizer.perform(image, {{0.1, 0.2, 0.8, 0.2}, ImageOrientation::up, false})),
              "GBP 8.10\n");
}

TEST(TextRecognizer, TurnsAPhotoStoredSidewaysUpright) {
    auto upright = pricePhoto(600, 800, {{"EUR 3,75", "DejaVu Sans", 60, 0.5, 0.18}}, 0, 3);
    TextRecognizer recognizer;
    // The region is given for the upright photo, so the same band serves although the stored
    // picture is 800 by 600.
    auto lines = recognizer.perform(storedTurned(upright), {cardSheetRegion, ImageOrientation::right, false});
    EXPECT_EQ(allText(lines), "EUR 3,75\n");
}

TEST(TextRecognizer, FindsNothingOnABlankPhotoAndRejectsAnEmptyRegion) {
    auto blank = pricePhoto(400, 600, {}, 0, 4);
    TextRecognizer recognizer;
    EXPECT_EQ(allText(recognizer.perform(blank, {})), "");
    // A blank photo is valid input with no lines, but a region of zero width is an error.
    EXPECT_THROW(recognizer.perform(blank, {{0.5, 0.5, 0, 0.2}, ImageOrientation::up, false}),
                 vision::TextRecognitionError);
    EXPECT_THROW(recognizer.perform(graphics::Image::systemImage("camera"), {}),
                 vision::TextRecognitionError);
}

} // namespace
