#pragma once
// Something that can make a sound.
class SoundEmitting {
  public:
    virtual ~SoundEmitting() = default;
    virtual void makeSound() const = 0;
};
