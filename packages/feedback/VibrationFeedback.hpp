/*
 * Pairs a name, which gives a vibration its identity, with the system sound that produces it.
 */
#pragma once
// Vibrations, each played as a system sound identifier of a vibration pattern.
#include <cstdint>
#include <string_view>

#include "packages/feedback/HapticEmitting.hpp"

class VibrationFeedback final : public HapticEmitting {
  public:
    static const VibrationFeedback selection, impact, notification, peek, pop, cancelled, tryAgain, failed;
    std::uint32_t systemSoundID() const { return sound_; }
    std::string_view name() const { return name_; }
    void generateFeedback() const override;
    // Compares names and not identifiers, since peek and selection share 1519 yet must differ.
    bool operator==(const VibrationFeedback& other) const { return name_ == other.name_; }

  private:
    VibrationFeedback(std::string_view name, std::uint32_t sound) : name_(name), sound_(sound) {}
    // Does not own its text; the string literals passed in live for the whole program.
    std::string_view name_;
    std::uint32_t sound_;
};
