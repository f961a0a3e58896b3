#pragma once
// Haptics: an impact of a style, a notification of a type, or a selection change, each fired by
// the process's generator for it.
#include "packages/feedback/HapticEmitting.hpp"
#include "platform/media/ImpactFeedbackGenerator.hpp"
#include "platform/media/NotificationFeedbackGenerator.hpp"

class HapticFeedback final : public HapticEmitting {
  public:
    enum class Kind { impact, notification, selection };

    static HapticFeedback impact(media::ImpactFeedbackStyle style) {
        return HapticFeedback(Kind::impact, static_cast<int>(style));
    }
    // A raw style outside the five does nothing when generated.
    static HapticFeedback impact(int rawStyle) { return HapticFeedback(Kind::impact, rawStyle); }
    static HapticFeedback notification(media::NotificationFeedbackType type) {
        return HapticFeedback(Kind::notification, static_cast<int>(type));
    }
    static HapticFeedback selection() { return HapticFeedback(Kind::selection, 0); }

    Kind kind() const { return kind_; }
    int rawValue() const { return value_; }
    void generateFeedback() const override;
    // Gets the matching generator ready (creating it when needed).
    void prepare() const;
    bool operator==(const HapticFeedback& other) const {
        return kind_ == other.kind_ && value_ == other.value_;
    }

  private:
    HapticFeedback(Kind kind, int value) : kind_(kind), value_(value) {}
    Kind kind_;
    int value_;
};
