#pragma once
// The feedback the popup key and the keypad play by kind (15: a popup opens, 11: the theme
// switches, 0: a quick action ran), plus the system click of a released item. Tests replace the
// shared instance for a scope and read what was played.
#include <cstdint>
#include <memory>

#include "platform/foundation/Shared.hpp"

class QuickActionFeedback {
  public:
    static QuickActionFeedback& shared() { return foundation::Shared<QuickActionFeedback>::ref(); }
    virtual ~QuickActionFeedback() = default;

    // A feedback kind: the selection haptic for 16, a light impact for the others.
    virtual void play(std::uint8_t kind);
    // A system sound by identifier (1520: the click of a released item).
    virtual void playSystemSound(std::uint32_t soundID);
};
