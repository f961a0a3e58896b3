#pragma once
// The look of one piece, chosen once when the piece is made and kept for its whole flight: the
// entry it draws, its two turns (about the horizontal axis, ten times, and in the screen's plane,
// for ever) with their senses, speeds and the corner the in-plane turn is made about.
#include "packages/confetti/ConfettiConfig.hpp"
#include "packages/confetti/ConfettiPieceShape.hpp"
#include "packages/confetti/ConfettiRandom.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/graphics/Color.hpp"

struct ConfettiAnimationView {
    ConfettiPieceShape shape;
    graphics::Color color;
    double spinDirX = 1; // -1 or 1
    double spinDirZ = 1; // -1 or 1
    bool firstAppear = true;
    bool move = false;
    double xSpeed = 1; // seconds a turn
    double zSpeed = 1;
    double anchor = 0; // 0 or 1

    // Uniform draws from `config` (which has at least one entry and one colour).
    static ConfettiAnimationView random(const ConfettiConfig& config, ConfettiRandom& random);

    // Degrees of each turn `t` seconds after the turns started (0 before).
    double xAngleAt(double t) const;
    double zAngleAt(double t) const;
    // The entry turned as it is `t` seconds after the turns started.
    declarative::AnyView viewAt(double t) const;
};
