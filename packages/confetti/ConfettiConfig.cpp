/*
 * Turns a cannon's raw settings into the entries its pieces pick from and the two durations their
 * flight runs on. Nothing is checked here, so the values are kept as given.
 */
#include "packages/confetti/ConfettiConfig.hpp"

// The durations use the constructor's parameters, not the members, so the order of the fields does
// not affect them. Radius 300 and rain height 600 give 300 / 1500 = 0.2 s and 900 / 200 = 4.5 s.
ConfettiConfig::ConfettiConfig(int num, std::vector<ConfettiPieceShape> shapes,
                               std::vector<graphics::Color> colors, double confettiSize, double rainHeight,
                               bool fadesOut, double opacity, declarative::Angle openingAngle,
                               declarative::Angle closingAngle, double radius, int repetitions,
                               double repetitionInterval)
    : num_(num), shapes_(std::move(shapes)), colors_(std::move(colors)), confettiSize_(confettiSize),
      rainHeight_(rainHeight), fadesOut_(fadesOut), opacity_(opacity), openingAngle_(openingAngle),
      closingAngle_(closingAngle), radius_(radius), repetitions_(repetitions),
      repetitionInterval_(repetitionInterval), explosionAnimationDuration_(radius / 1500),
      rainAnimationDuration_((rainHeight + radius) / 200) {}

std::vector<ConfettiPieceShape> ConfettiConfig::shapesFor(const std::vector<ConfettiType>& types,
                                                          const std::vector<graphics::Color>& colors,
                                                          double confettiSize) {
    std::vector<ConfettiPieceShape> shapes;
    // Two types and three colours give six entries; if either list is empty, so is the result.
    shapes.reserve(types.size() * colors.size());
    for (const auto& type : types)
        for (const auto& color : colors)
            shapes.push_back({type, color, confettiSize});
    return shapes;
}
