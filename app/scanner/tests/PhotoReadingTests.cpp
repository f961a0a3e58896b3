#include <cstdio>

#include <gtest/gtest.h>

#include "app/scanner/tests/support/PricePhotos.hpp"

namespace {

// Price tags in several fonts and sizes, turned a little, read through the card sheet's window:
// English-style prices, German-style euro prices and yen prices.
TEST(PhotoReading, ReadsPricesFromGeneratedPhotos) {
    vision::TextRecognizer recognizer;
    int hits = 0;
    const auto& photos = scannertest::pricePhotos();
    for (const auto& photo : photos) {
        const auto reading = scannertest::readPricePhoto(recognizer, photo);
        hits += reading.hit ? 1 : 0;
        if (!reading.hit) {
            std::string read;
            for (const auto& line : reading.lines) {
                read += "[" + line.topCandidates(1)[0].string() + "]";
            }
            std::printf("missed %s (%s %.0f px, %.2f deg): read %s\n", photo.text.c_str(), photo.font.c_str(),
                        photo.size, photo.degrees, read.c_str());
        }
        for (const auto& object : reading.found) {
            // Boxes are normalised to the region of interest, so they lie in the unit square.
            ASSERT_TRUE(object.boundingBox);
            EXPECT_GE(object.boundingBox->x, -0.01);
            EXPECT_GE(object.boundingBox->y, -0.01);
            EXPECT_LE(object.boundingBox->x + object.boundingBox->width, 1.01);
            EXPECT_LE(object.boundingBox->y + object.boundingBox->height, 1.01);
        }
    }
    const int photoCount = static_cast<int>(photos.size());
    std::printf("hit rate: %d of %d photos\n", hits, photoCount);
    // The bar is the scanner's target of nine in ten.
    EXPECT_GE(hits * 10, photoCount * 9);
}

} // namespace
