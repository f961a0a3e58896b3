#pragma once
// An image as a view. A system symbol is drawn square at the size of the environment's font
// (scaled by the image scale) in the foreground colour; a bitmap at its own size, or stretched
// over the space offered when resizable.
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Image.hpp"

namespace declarative {

class ImageView : public AnyView {
  public:
    explicit ImageView(Image image);
    // The image stretched to the size it is offered (its own size where none is offered).
    static AnyView resizable(Image image);
};

} // namespace declarative
