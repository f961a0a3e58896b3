#pragma once
// A view that takes all the space it is offered and builds its content from that size; the
// content sits at its top-leading corner.
#include <functional>

#include "platform/declarative/AnyView.hpp"

namespace declarative {

struct GeometryProxy {
    Size size;
    // The reader's own bounds.
    Rect localFrame() const { return Rect{{}, size}; }
};

class GeometryReader : public AnyView {
  public:
    explicit GeometryReader(std::function<AnyView(const GeometryProxy&)> content);
};

} // namespace declarative
