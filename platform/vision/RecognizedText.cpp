/*
 * Keeps a text beside one optional box per UTF-16 unit and joins the boxes of a range on request.
 */
#include "platform/vision/RecognizedText.hpp"

#include <algorithm>

namespace vision {

RecognizedText::RecognizedText(std::string text, float confidence,
                               std::vector<std::optional<NormalizedRect>> unitBoxes)
    : text_(std::move(text)), confidence_(confidence), unitBoxes_(std::move(unitBoxes)) {}

std::optional<NormalizedRect> RecognizedText::boundingBox(std::int32_t lower, std::int32_t upper) const {
    // Testing the signs and order first makes the cast of `upper` to an unsigned size sound.
    if (lower < 0 || upper <= lower || static_cast<std::size_t>(upper) > unitBoxes_.size()) {
        return std::nullopt;
    }
    std::optional<NormalizedRect> box;
    for (auto i = lower; i < upper; ++i) {
        const auto& unit = unitBoxes_[static_cast<std::size_t>(i)];
        if (!unit) {
            continue;
        }
        if (!box) {
            box = unit;
            continue;
        }
        // Boxes at x 0.1 (width 0.2) and x 0.4 (width 0.1) join to x 0.1, width 0.4.
        const double minX = std::min(box->x, unit->x);
        const double minY = std::min(box->y, unit->y);
        const double maxX = std::max(box->maxX(), unit->maxX());
        const double maxY = std::max(box->maxY(), unit->maxY());
        box = NormalizedRect{minX, minY, maxX - minX, maxY - minY};
    }
    return box;
}

} // namespace vision
