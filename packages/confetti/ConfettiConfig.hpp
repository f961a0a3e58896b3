/*
 * Holds the values that decide how many pieces a burst has, what they may look like and how they
 * fly. Bursts read the piece count; pieces read the entries once to choose a look, the angles and
 * radius once to choose a flight, and the durations, rain height and opacity whenever their state
 * is worked out. The object has no setters, so sharing it by pointer to const is enough to keep a
 * burst's pieces in step.
 */
#pragma once
// The settings of one cannon, shared by its bursts and pieces and only read after creation. The
// two durations are worked out once, from the values given.
#include <vector>

#include "packages/confetti/ConfettiPieceShape.hpp"
#include "packages/confetti/ConfettiType.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Color.hpp"

class ConfettiConfig {
  public:
    ConfettiConfig(int num, std::vector<ConfettiPieceShape> shapes, std::vector<graphics::Color> colors,
                   double confettiSize, double rainHeight, bool fadesOut, double opacity,
                   declarative::Angle openingAngle, declarative::Angle closingAngle, double radius,
                   int repetitions, double repetitionInterval);

    // One entry per (type, colour), type by type.
    static std::vector<ConfettiPieceShape> shapesFor(const std::vector<ConfettiType>& types,
                                                     const std::vector<graphics::Color>& colors,
                                                     double confettiSize);

    // Handed out as given; a burst treats a negative number as zero.
    int num() const { return num_; }
    const std::vector<ConfettiPieceShape>& shapes() const { return shapes_; }
    // A piece gets a look only if this list and the entries are both non-empty.
    const std::vector<graphics::Color>& colors() const { return colors_; }
    double confettiSize() const { return confettiSize_; }
    double rainHeight() const { return rainHeight_; }
    bool fadesOut() const { return fadesOut_; }
    double opacity() const { return opacity_; }
    // An opening angle greater than the closing one stands for a range that passes through 0
    // degrees.
    declarative::Angle openingAngle() const { return openingAngle_; }
    declarative::Angle closingAngle() const { return closingAngle_; }
    // The longest fly-out; a piece draws between half of this and all of it.
    double radius() const { return radius_; }
    int repetitions() const { return repetitions_; }
    double repetitionInterval() const { return repetitionInterval_; }
    // radius / 1500 seconds.
    double explosionAnimationDuration() const { return explosionAnimationDuration_; }
    // (rainHeight + radius) / 200 seconds.
    double rainAnimationDuration() const { return rainAnimationDuration_; }

  private:
    int num_;
    std::vector<ConfettiPieceShape> shapes_;
    std::vector<graphics::Color> colors_;
    double confettiSize_, rainHeight_;
    bool fadesOut_;
    double opacity_;
    declarative::Angle openingAngle_, closingAngle_;
    double radius_;
    int repetitions_;
    double repetitionInterval_;
    double explosionAnimationDuration_, rainAnimationDuration_;
};
