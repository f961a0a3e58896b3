/*
 * Builds the record of one detected amount and prints it as a single line of text for diagnosis.
 * The constructor takes over the given values and adds a fresh id; description reads them back
 * through two helpers that show optional values as "Optional(...)" or "nil".
 */
#include "packages/detector/DetectedCurrencyObject.hpp"

#include <charconv>

#include "platform/foundation/UUID.hpp"

namespace {

std::string printed(const std::optional<std::string>& text) {
    return text ? "Optional(\"" + *text + "\")" : "nil";
}

std::string printed(std::optional<double> number) {
    if (!number) return "nil";
    // The shortest text that reads back as the same double has at most 24 characters, so the
    // buffer is large enough; 12.5 prints as "Optional(12.5)".
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, *number).ptr;
    return "Optional(" + std::string(buffer, end) + ")";
}

} // namespace

// The id is generated here and not passed in, so two records built from equal values still have
// different ids.
DetectedCurrencyObject::DetectedCurrencyObject(double number_, std::optional<std::string> detectedString_,
                                               std::optional<std::string> formattedString_,
                                               std::optional<std::string> currencyCode_,
                                               std::optional<DetectedTextRange> range_,
                                               std::optional<DetectedBoundingBox> boundingBox_,
                                               float confidence_)
    : number(number_), detectedString(std::move(detectedString_)),
      formattedString(std::move(formattedString_)), currencyCode(std::move(currencyCode_)), range(range_),
      boundingBox(boundingBox_), confidence(confidence_), id_(foundation::makeUUID()) {}

std::string DetectedCurrencyObject::description() const {
    std::string text = "DetectedCurrencyObject(id: " + id_ + ", number: " + printed(number) +
                       ", detectedString: " + printed(detectedString) +
                       ", formattedString: " + printed(formattedString) +
                       ", currencyCode: " + printed(currencyCode);
    text += ", range: ";
    // The upper bound is exclusive: offsets 3 to 7 print as "3..<8".
    text += range ? std::to_string(range->lowerBound) + "..<" + std::to_string(range->upperBound) : "nil";
    // std::to_string writes six decimals, so a confidence of 0 shows as "0.000000".
    text += ", confidence: " + std::to_string(confidence) + ")";
    return text;
}
