#pragma once
// A sound file, played on the shared queue player at half volume; a new one cuts off the previous.
#include <filesystem>

#include "packages/feedback/SoundEmitting.hpp"

class SoundURL final : public SoundEmitting {
  public:
    explicit SoundURL(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }
    void makeSound() const override;

  private:
    std::filesystem::path file_;
};
