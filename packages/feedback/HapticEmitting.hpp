#pragma once
// Something that can make a haptic.
class HapticEmitting {
  public:
    virtual ~HapticEmitting() = default;
    virtual void generateFeedback() const = 0;
};
