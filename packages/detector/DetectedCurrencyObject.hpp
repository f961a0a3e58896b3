#pragma once
// One amount found in a text or a photo. A value record whose identity is its id: a copy stays
// equal to its original after either changes, and two records made from the same values never are.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "packages/detector/DetectedBoundingBox.hpp"
#include "packages/detector/DetectedTextRange.hpp"

class DetectedCurrencyObject {
  public:
    DetectedCurrencyObject(double number, std::optional<std::string> detectedString,
                           std::optional<std::string> formattedString,
                           std::optional<std::string> currencyCode, std::optional<DetectedTextRange> range,
                           std::optional<DetectedBoundingBox> boundingBox, float confidence);

    // A random UUID given at creation; never changes.
    const std::string& id() const { return id_; }

    // The amount read, after any thousands multiplier.
    std::optional<double> number;
    // The amount's text as found, cleaned.
    std::optional<std::string> detectedString;
    // The amount for display; empty when formatting gave nothing.
    std::optional<std::string> formattedString;
    // The currency whose pattern matched; none for a plain number.
    std::optional<std::string> currencyCode;
    // The whole match in the searched text (UTF-16 code units).
    std::optional<DetectedTextRange> range;
    // Where the camera scanner found the text; none for text detection.
    std::optional<DetectedBoundingBox> boundingBox;
    // The text recogniser's confidence; 0 for text detection.
    float confidence = 0;

    // The record's fields on one line, for diagnostics.
    std::string description() const;

    bool operator==(const DetectedCurrencyObject& other) const { return id_ == other.id_; }

  private:
    std::string id_;
};

template <> struct std::hash<DetectedCurrencyObject> {
    std::size_t operator()(const DetectedCurrencyObject& object) const noexcept {
        return std::hash<std::string>{}(object.id());
    }
};
