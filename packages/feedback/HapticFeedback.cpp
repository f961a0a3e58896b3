/*
 * Turns the stored kind and raw value into a call on the matching shared generator, either to fire
 * it or to ready it.
 */
#include "packages/feedback/HapticFeedback.hpp"

#include "packages/feedback/HapticGenerators.hpp"

void HapticFeedback::generateFeedback() const {
    auto& generators = HapticGenerators::shared();
    switch (kind_) {
    case Kind::impact:
        // A null generator stands for a raw style outside 0 to 4, so impact(5) does nothing.
        if (auto* g = generators.impact(value_)) g->impactOccurred();
        break;
    case Kind::notification:
        // Keeps an integer outside the three types from being cast to the enum.
        if (value_ >= 0 && value_ <= 2)
            generators.notification().notificationOccurred(
                static_cast<media::NotificationFeedbackType>(value_));
        break;
    case Kind::selection:
        generators.selection().selectionChanged();
        break;
    }
}

void HapticFeedback::prepare() const {
    auto& generators = HapticGenerators::shared();
    switch (kind_) {
    case Kind::impact:
        if (auto* g = generators.impact(value_)) g->prepare();
        break;
    case Kind::notification:
        generators.notification().prepare();
        break;
    case Kind::selection:
        generators.selection().prepare();
        break;
    }
}
