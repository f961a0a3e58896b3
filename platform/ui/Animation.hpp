#pragma once
// View animations on the run-loop clock: the options of View::animate and friends, the animated
// view properties, and the record of running animations the setters and the renderer use
// (curves, springs, keyframes, repeats).
#include <array>
#include <cstddef>
#include <optional>

namespace ui {

class View;

enum AnimationOptions : unsigned {
    animationNone = 0,
    layoutSubviewsOption = 1 << 0,
    allowUserInteraction = 1 << 1,
    beginFromCurrentState = 1 << 2,
    repeatOption = 1 << 3,
    autoreverse = 1 << 4,
    curveEaseInOut = 0 << 16,
    curveEaseIn = 1 << 16,
    curveEaseOut = 2 << 16,
    curveLinear = 3 << 16,
    transitionNone = 0 << 20,
    transitionFlipFromLeft = 1 << 20,
    transitionFlipFromRight = 2 << 20,
    transitionCurlUp = 3 << 20,
    transitionCurlDown = 4 << 20,
    transitionCrossDissolve = 5 << 20,
    transitionFlipFromTop = 6 << 20,
    transitionFlipFromBottom = 7 << 20,
};

enum class AnimatedProperty { center, bounds, alpha, transform, backgroundColor };

namespace animation {
using Values = std::array<double, 6>;
// True inside an animation block.
bool recording();
// Called by the setters with the value before and after the set.
void record(View* view, AnimatedProperty property, const Values& from, const Values& to);
std::optional<Values> presentation(const View* view, AnimatedProperty property);
void removeAll(const View* view);
// Animations that have not ended yet.
std::size_t runningCount();
// Those of them that will end (repeating ones run until removed).
std::size_t endingCount();
// Those ending ones whose delay has passed: what moves on screen now.
std::size_t movingCount();
// Ends those now, as if their time had passed; their completions run on the next turn.
void finishEnding();
} // namespace animation

} // namespace ui
