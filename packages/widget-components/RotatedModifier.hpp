#pragma once
// A view turned by an angle whose layout frame is the bounding box of the turned content: the
// content is measured at its ideal size (written back on a later turn of the main queue, so the
// first pass has an empty frame) and the frame takes the whole-number box of the turned bounds.
#include <tuple>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

struct RotatedModifier {
    RotatedModifier(declarative::AnyView content, declarative::Angle angle)
        : content(std::move(content)), angle(angle) {}

    declarative::AnyView content;
    declarative::State<declarative::Size> size{declarative::Size{}};
    declarative::Angle angle;

    auto stateFields() { return std::tie(size); }
    // The whole-number box of a rectangle of `size` centred on the origin and turned by `angle`.
    static declarative::Rect rotatedBounds(declarative::Size size, declarative::Angle angle);
    declarative::AnyView body(const declarative::Environment& environment) const;
};
