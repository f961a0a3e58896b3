#pragma once
// What one kind of confetti piece looks like: a filled outline or a short text (an emoji, say).
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/declarative/AnyView.hpp"

class ConfettiType {
  public:
    // Numbered 0 to 4 in this order.
    enum class Shape { circle, triangle, square, slimRectangle, roundedCross };

    // A circle.
    ConfettiType() = default;
    static ConfettiType shape(Shape s) { return ConfettiType(s); }
    static ConfettiType text(std::string t) { return ConfettiType(std::move(t)); }
    // The five shapes, no text.
    static std::vector<ConfettiType> allCases();

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    const Shape* shapeKind() const { return std::get_if<Shape>(&value_); }
    const std::string* textValue() const { return std::get_if<std::string>(&value_); }

    // The bare piece: the outline filled with the foreground colour, or the text verbatim.
    declarative::AnyView view() const;

    bool operator==(const ConfettiType&) const = default;
    std::size_t hash() const;

  private:
    explicit ConfettiType(std::variant<Shape, std::string> v) : value_(std::move(v)) {}
    std::variant<Shape, std::string> value_ = Shape::circle;
};

template <> struct std::hash<ConfettiType> {
    std::size_t operator()(const ConfettiType& t) const { return t.hash(); }
};
