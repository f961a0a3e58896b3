#include <cstdio>

#include <gtest/gtest.h>

#include "app/scanner/ScannerAmountReader.hpp"
#include "platform/vision/TextRecognizer.hpp"
#include "platform/vision/testing/PricePhoto.hpp"

namespace {

struct PriceCase {
    const char* text;
    double number;
    const char* code;
};

// Price tags in several fonts and sizes, turned a little, read through the card sheet's window.
TEST(PhotoReading, ReadsPricesFromGeneratedPhotos) {
    const std::vector<PriceCase> prices{
        {"$12.99", 12.99, "USD"},       {"Price $4.50", 4.5, "USD"}, {"USD 1,299.00", 1299, "USD"},
        {"€ 3,75", 3.75, "EUR"},        {"EUR 18.40", 18.4, "EUR"},  {"£7.25", 7.25, "GBP"},
        {"Total: $45.10", 45.1, "USD"}, {"9.95 USD", 9.95, "USD"},   {"GBP 260.00", 260, "GBP"},
        {"Only €2,99", 2.99, "EUR"},    {"$ 0.89", 0.89, "USD"},     {"INR 450", 450, "INR"},
    };
    const std::vector<std::string> fonts{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Inter"};
    const vision::NormalizedRect region{0.1, 0.722, 0.8, 0.18};
    ScannerAmountReader::Settings settings;
    settings.fromCurrencyCode = "USD";
    settings.favouriteCurrencies = {"EUR", "GBP", "INR", "JPY"};
    vision::TextRecognizer recognizer;
    int photos = 0;
    int hits = 0;
    for (unsigned i = 0; i < 24; ++i) {
        const auto& price = prices[i % prices.size()];
        const double size = 40 + (i * 7) % 36;
        const double degrees = (static_cast<int>(i % 5) - 2) * 0.75;
        const auto photo =
            vision::testing::pricePhoto(750, 1000,
                                        {{price.text, fonts[i % fonts.size()], size, 0.5, 0.19},
                                         {"Fresh daily", "DejaVu Sans", 40, 0.5, 0.5}},
                                        degrees, i);
        const auto lines = recognizer.perform(photo, {region, vision::ImageOrientation::up, false});
        const auto found = ScannerAmountReader::detectAmounts(lines, settings);
        ++photos;
        const bool hit =
            !found.empty() && found[0].number == price.number && found[0].currencyCode == price.code;
        hits += hit ? 1 : 0;
        if (!hit) {
            std::string read;
            for (const auto& line : lines) {
                read += "[" + line.topCandidates(1)[0].string() + "]";
            }
            std::printf("missed %s (%s %.0f px, %.2f deg): read %s\n", price.text,
                        fonts[i % fonts.size()].c_str(), size, degrees, read.c_str());
        }
        for (const auto& object : found) {
            // Boxes are normalised to the region of interest, so they lie in the unit square.
            ASSERT_TRUE(object.boundingBox);
            EXPECT_GE(object.boundingBox->x, -0.01);
            EXPECT_GE(object.boundingBox->y, -0.01);
            EXPECT_LE(object.boundingBox->x + object.boundingBox->width, 1.01);
            EXPECT_LE(object.boundingBox->y + object.boundingBox->height, 1.01);
        }
    }
    std::printf("hit rate: %d of %d photos\n", hits, photos);
    // Every one of these reads right today; the bar is the scanner's target of nine in ten.
    EXPECT_GE(hits * 10, photos * 9);
}

} // namespace
