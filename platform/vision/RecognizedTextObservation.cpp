/*
 * Copies the leading readings, capping the request at the number held so the range stays in
 * bounds.
 */
#include "platform/vision/RecognizedTextObservation.hpp"

#include <algorithm>

namespace vision {

std::vector<RecognizedText> RecognizedTextObservation::topCandidates(std::size_t count) const {
    const auto n = std::min(count, candidates_.size());
    return {candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(n)};
}

} // namespace vision
