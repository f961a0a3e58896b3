#pragma once
// The converter's own evaluation error: the text holds nothing but opening brackets (or nothing).
#include <exception>

class MathManagerError : public std::exception {
  public:
    enum class Kind { startingWithBracket };

    explicit MathManagerError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return "startingWithBracket"; }

  private:
    Kind kind_;
};
