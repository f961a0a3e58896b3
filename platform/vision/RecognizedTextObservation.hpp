#pragma once
// One line of text found in a photo: its candidate readings, best first, and its box in
// coordinates normalised to the region of interest (origin at the lower left).
#include <cstddef>
#include <vector>

#include "platform/vision/NormalizedRect.hpp"
#include "platform/vision/RecognizedText.hpp"

namespace vision {

class RecognizedTextObservation {
  public:
    RecognizedTextObservation(std::vector<RecognizedText> candidates, NormalizedRect boundingBox)
        : candidates_(std::move(candidates)), boundingBox_(boundingBox) {}

    // At most `count` readings, best first; empty when the line has none.
    std::vector<RecognizedText> topCandidates(std::size_t count) const;
    const NormalizedRect& boundingBox() const { return boundingBox_; }

  private:
    std::vector<RecognizedText> candidates_;
    NormalizedRect boundingBox_;
};

} // namespace vision
