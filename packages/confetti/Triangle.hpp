#pragma once
// An upright triangle filling its rectangle.
#include "platform/declarative/Path.hpp"
#include "platform/declarative/Shape.hpp"

struct Triangle {
    static declarative::Path path(const declarative::Rect& rect);
    static declarative::Shape shape() { return declarative::Shape(&Triangle::path); }
};
