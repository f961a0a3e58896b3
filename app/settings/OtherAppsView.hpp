#pragma once
// The maker's other apps, Pindle and Morvo, as a row of two large buttons (icon on a dark rounded
// plate over its title); a tap opens the app's store page.
#include <optional>
#include <string>

#include "platform/declarative/AnyView.hpp"

class OtherAppsView {
  public:
    OtherAppsView(double size, double padding, double cornerRadius)
        : size_(size), padding_(padding), cornerRadius_(cornerRadius) {}

    double size() const { return size_; }
    double padding() const { return padding_; }
    double cornerRadius() const { return cornerRadius_; }

    // The row, with button `pressed` (0 Pindle, 1 Morvo) held.
    declarative::AnyView body(std::optional<int> pressed = std::nullopt) const;
    // The button under `x` of a row drawn `width` wide, centred; none between and beside them.
    std::optional<int> buttonAt(double x, double width) const;
    // Feedback kind 0, then the button's store page.
    void tap(int button) const;
    // The width of one button.
    double buttonWidth() const;

  private:
    double size_, padding_, cornerRadius_;
};
