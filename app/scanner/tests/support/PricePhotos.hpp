#pragma once
// Generated price-tag photos read the way the scanner reads them, for the photo-reading test and
// the scanner benchmark: prices in several fonts and sizes, turned a little, read through the card
// sheet's window with the US dollar as the input currency and the euro, pound, rupee and yen as
// favourites.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/scanner/ScannerAmountReader.hpp"
#include "platform/vision/TextRecognizer.hpp"
#include "platform/vision/testing/PricePhoto.hpp"

namespace scannertest {

struct PricePhoto {
    // "English-style", "German-style" (euro) or "yen".
    std::string style;
    std::string text;
    double number;
    std::string code;
    std::string font;
    double size;
    double degrees;
    unsigned seed;
};

// 24 photos of prices written the English way (each price twice), then two each of euro prices
// written the German way and of yen prices.
inline const std::vector<PricePhoto>& pricePhotos() {
    struct Price {
        const char* style;
        const char* text;
        double number;
        const char* code;
    };
    static const std::vector<PricePhoto> photos = [] {
        const std::vector<Price> english{
            {"English-style", "$12.99", 12.99, "USD"},       {"English-style", "Price $4.50", 4.5, "USD"},
            {"English-style", "USD 1,299.00", 1299, "USD"},  {"English-style", "€ 3,75", 3.75, "EUR"},
            {"English-style", "EUR 18.40", 18.4, "EUR"},     {"English-style", "£7.25", 7.25, "GBP"},
            {"English-style", "Total: $45.10", 45.1, "USD"}, {"English-style", "9.95 USD", 9.95, "USD"},
            {"English-style", "GBP 260.00", 260, "GBP"},     {"English-style", "Only €2,99", 2.99, "EUR"},
            {"English-style", "$ 0.89", 0.89, "USD"},        {"English-style", "INR 450", 450, "INR"},
        };
        const std::vector<Price> germanAndYen{
            {"German-style", "12,99 €", 12.99, "EUR"},
            {"German-style", "€ 1.234,56", 1234.56, "EUR"},
            {"German-style", "1.299 €", 1299, "EUR"},
            {"German-style", "Preis 4,50 €", 4.5, "EUR"},
            {"yen", "¥1,280", 1280, "JPY"},
            {"yen", "¥ 980", 980, "JPY"},
            {"yen", "JPY 3,500", 3500, "JPY"},
        };
        const std::vector<std::string> fonts{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Inter"};
        std::vector<PricePhoto> out;
        auto add = [&](const std::vector<Price>& prices, unsigned count) {
            for (unsigned k = 0; k < count; ++k) {
                const auto i = static_cast<unsigned>(out.size());
                const auto& p = prices[k % prices.size()];
                out.push_back({p.style, p.text, p.number, p.code, fonts[i % fonts.size()],
                               40.0 + (i * 7) % 36, (static_cast<int>(i % 5) - 2) * 0.75, i});
            }
        };
        add(english, 24);
        add(germanAndYen, 14);
        return out;
    }();
    return photos;
}

// One photo read: the lines recognised, the amounts read, and whether the first amount is the
// photo's price in its currency.
struct PhotoReading {
    std::vector<vision::RecognizedTextObservation> lines;
    std::vector<DetectedCurrencyObject> found;
    bool hit = false;
};

inline PhotoReading readPricePhoto(vision::TextRecognizer& recognizer, const PricePhoto& photo) {
    ScannerAmountReader::Settings settings;
    settings.fromCurrencyCode = "USD";
    settings.favouriteCurrencies = {"EUR", "GBP", "INR", "JPY"};
    const vision::NormalizedRect cardSheetRegion{0.1, 0.722, 0.8, 0.18};
    const auto image = vision::testing::pricePhoto(
        750, 1000,
        {{photo.text, photo.font, photo.size, 0.5, 0.19}, {"Fresh daily", "DejaVu Sans", 40, 0.5, 0.5}},
        photo.degrees, photo.seed);
    PhotoReading reading;
    reading.lines = recognizer.perform(image, {cardSheetRegion, vision::ImageOrientation::up, false});
    reading.found = ScannerAmountReader::detectAmounts(reading.lines, settings);
    reading.hit = !reading.found.empty() && reading.found[0].number == photo.number &&
                  reading.found[0].currencyCode == std::optional<std::string>(photo.code);
    return reading;
}

} // namespace scannertest
