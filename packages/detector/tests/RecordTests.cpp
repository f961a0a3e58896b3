/*
 * Checks the two small value types that the detector hands out: the record of one detected price
 * and the error. A record is compared and hashed by its id, whatever its other fields hold, while
 * errors of different kinds differ even when made with the same text.
 */
#include <unordered_set>

#include <gtest/gtest.h>

#include "packages/detector/DetectedCurrencyObject.hpp"
#include "packages/detector/KTCurrencyDetectorError.hpp"
#include "platform/foundation/UUID.hpp"

TEST(DetectedCurrencyObject, IdentityIsTheIdAlone) {
    const DetectedCurrencyObject first(5, "$5", "$5.00", "USD", DetectedTextRange{0, 2}, std::nullopt, 0);
    const DetectedCurrencyObject twin(5, "$5", "$5.00", "USD", DetectedTextRange{0, 2}, std::nullopt, 0);
    EXPECT_TRUE(foundation::isUUID(first.id()));
    EXPECT_NE(first, twin);
    EXPECT_NE(std::hash<DetectedCurrencyObject>{}(first), std::hash<DetectedCurrencyObject>{}(twin));

    // A copy takes the id along, so changing its fields leaves it equal to the original. The set
    // below therefore drops it as a duplicate and keeps two of three.
    DetectedCurrencyObject copy = first;
    copy.formattedString = "changed";
    copy.number = 7;
    EXPECT_EQ(copy, first);
    EXPECT_EQ(std::hash<DetectedCurrencyObject>{}(copy), std::hash<DetectedCurrencyObject>{}(first));
    std::unordered_set<DetectedCurrencyObject> set{first, twin, copy};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DetectedCurrencyObject, KeepsWhatItWasMadeWith) {
    const DetectedCurrencyObject record(12.5, "12,50 €", std::nullopt, std::nullopt, std::nullopt,
                                        DetectedBoundingBox{0.1, 0.2, 0.3, 0.4}, 0.75f);
    EXPECT_EQ(record.number, 12.5);
    EXPECT_EQ(record.detectedString, "12,50 €");
    // Values left out must stay absent and not turn into empty strings or a zero range.
    EXPECT_FALSE(record.formattedString);
    EXPECT_FALSE(record.currencyCode);
    EXPECT_FALSE(record.range);
    EXPECT_EQ(record.boundingBox, (DetectedBoundingBox{0.1, 0.2, 0.3, 0.4}));
    EXPECT_FLOAT_EQ(record.confidence, 0.75f);
}

TEST(KTCurrencyDetectorError, CasesCarryTheirTexts) {
    EXPECT_EQ(KTCurrencyDetectorError::nothingFound("").kind(), KTCurrencyDetectorError::Kind::nothingFound);
    EXPECT_EQ(KTCurrencyDetectorError::custom("Input Error").text(), "Input Error");
    EXPECT_NE(KTCurrencyDetectorError::custom(""), KTCurrencyDetectorError::nothingFound(""));
    // The description shows a number for the case and leaves out the custom text. Its apostrophe
    // is the typographic U+2019.
    EXPECT_EQ(
        KTCurrencyDetectorError::custom("Input Error").localizedDescription(),
        "The operation couldn\u2019t be completed. (KTCurrencyDetector.KTCurrencyDetectorError error 1.)");
}
