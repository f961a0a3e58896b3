#pragma once
// The upward triangle of the value callout's arrow, filling the rectangle it is given.
#include "platform/declarative/Shape.hpp"

struct ArrowUp {
    // (0, h) -> (w / 2, 0) -> (w, h), closed.
    static declarative::Path path(const declarative::Rect& rect);
    static declarative::Shape shape() { return declarative::Shape(path); }
};
