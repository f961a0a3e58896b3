#pragma once
// A band over the lowest fifth of its rectangle.
#include "platform/declarative/Path.hpp"
#include "platform/declarative/Shape.hpp"

struct SlimRectangle {
    static declarative::Path path(const declarative::Rect& rect);
    static declarative::Shape shape() { return declarative::Shape(&SlimRectangle::path); }
};
