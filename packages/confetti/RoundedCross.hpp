#pragma once
// A plus sign with arms a third of the rectangle wide and its inner corners rounded.
#include "platform/declarative/Path.hpp"
#include "platform/declarative/Shape.hpp"

struct RoundedCross {
    static declarative::Path path(const declarative::Rect& rect);
    static declarative::Shape shape() { return declarative::Shape(&RoundedCross::path); }
};
