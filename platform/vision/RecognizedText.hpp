#pragma once
// One reading of a recognised line: its text, the recogniser's confidence and where each of its
// characters lies, so the box of any part of the text can be asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/vision/NormalizedRect.hpp"

namespace vision {

class RecognizedText {
  public:
    // `unitBoxes` holds one box per UTF-16 code unit of `text`; none for units without ink
    // (the spaces between words).
    RecognizedText(std::string text, float confidence, std::vector<std::optional<NormalizedRect>> unitBoxes);

    const std::string& string() const { return text_; }
    // 0..1.
    float confidence() const { return confidence_; }
    // The box around the characters of the half-open range [lower, upper) of UTF-16 code units,
    // in the observation's coordinates; none when the range is empty, out of the text or has
    // no ink.
    std::optional<NormalizedRect> boundingBox(std::int32_t lower, std::int32_t upper) const;

  private:
    std::string text_;
    float confidence_;
    std::vector<std::optional<NormalizedRect>> unitBoxes_;
};

} // namespace vision
