#pragma once
// A button drawn by a button style (the framework's button with `buttonStyle`): the style's body
// of the label, told while a finger presses the button so that it shows its pressed look. A
// finger that lifts within reach of where it went down runs the action; one that strays farther
// leaves the button unpressed. Main thread only.
#include <functional>
#include <tuple>

#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

class StyledButton {
  public:
    // How far a pressing finger may move and still be on the button.
    static constexpr double reach = 44;

    template <class Style>
    StyledButton(Style style, declarative::AnyView label, std::function<void()> action)
        : makeBody_([style](const ButtonStyleConfiguration& c) { return style.makeBody(c); }),
          label_(std::move(label)), action_(std::move(action)) {}

    auto stateFields() { return std::tie(isPressed_); }
    declarative::AnyView body(const declarative::Environment& environment) const;
    bool isPressed() const { return isPressed_.get(); }

  private:
    std::function<declarative::AnyView(const ButtonStyleConfiguration&)> makeBody_;
    declarative::AnyView label_;
    std::function<void()> action_;
    declarative::State<bool> isPressed_{false};
};
