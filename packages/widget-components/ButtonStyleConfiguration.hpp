#pragma once
// What a button or menu style is given: the label and whether it is pressed.
#include "platform/declarative/AnyView.hpp"

struct ButtonStyleConfiguration {
    declarative::AnyView label;
    bool isPressed = false;
};
