/*
 * Turns a piece kind into something drawable and into a hash. Both branch on which alternative the
 * variant holds: a string is used as it is, a shape selects one of five outlines.
 */
#include "packages/confetti/ConfettiType.hpp"

#include <functional>

#include "packages/confetti/RoundedCross.hpp"
#include "packages/confetti/SlimRectangle.hpp"
#include "packages/confetti/Triangle.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Text.hpp"

std::vector<ConfettiType> ConfettiType::allCases() {
    return {shape(Shape::circle), shape(Shape::triangle), shape(Shape::square), shape(Shape::slimRectangle),
            shape(Shape::roundedCross)};
}

declarative::AnyView ConfettiType::view() const {
    if (const auto* t = textValue()) return declarative::Text::verbatim(*t);
    // Not being a text, the value must hold a shape, so the pointer is not null here.
    switch (*shapeKind()) {
    case Shape::circle:
        return declarative::Shape::circle().fill();
    case Shape::triangle:
        return Triangle::shape().fill();
    case Shape::square:
        return declarative::Shape::rectangle().fill();
    case Shape::slimRectangle:
        return SlimRectangle::shape().fill();
    case Shape::roundedCross:
        return RoundedCross::shape().fill();
    }
    return {};
}

std::size_t ConfettiType::hash() const {
    // A discriminator (0 shape, 1 text), then the shape's number or the string.
    const std::size_t kind = isText() ? 1 : 0;
    // Hashes whatever operator== compares, so equal values hash alike. For a circle both kind and
    // value are 0, which leaves just the added constant.
    const std::size_t value =
        isText() ? std::hash<std::string>{}(*textValue()) : static_cast<std::size_t>(*shapeKind());
    return kind * 0x9e3779b97f4a7c15ULL ^ (value + 0x9e3779b9 + (kind << 6) + (kind >> 2));
}
