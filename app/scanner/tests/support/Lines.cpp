/*
 * Builds recognised text from a plain string with made-up boxes, so reading code can run without a
 * recogniser.
 */
#include "app/scanner/tests/support/Lines.hpp"

#include <unicode/unistr.h>

namespace scannertest {

vision::RecognizedText line(const std::string& text, float confidence) {
    const auto units = icu::UnicodeString::fromUTF8(text).length();
    std::vector<std::optional<vision::NormalizedRect>> boxes;
    for (int32_t i = 0; i < units; ++i) {
        // The third unit, say, starts at x 0.02; 100 units fill the full width of 1.
        boxes.push_back(vision::NormalizedRect{0.01 * i, 0.4, 0.01, 0.2});
    }
    return vision::RecognizedText(text, confidence, boxes);
}

vision::RecognizedTextObservation observation(const std::string& text, float confidence) {
    return vision::RecognizedTextObservation({line(text, confidence)}, {0, 0.4, 1, 0.2});
}

} // namespace scannertest
