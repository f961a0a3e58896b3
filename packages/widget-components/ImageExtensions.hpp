#pragma once
// Image helpers: an image under the aspect-ratio modifier (`ratio`), which fits a box of the
// ratio into the space offered and fills it with the image. The image is not made resizable
// first: a bitmap keeps its own size in the middle of the box (make it resizable to fill).
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/Image.hpp"

class ImageExtensions {
  public:
    ImageExtensions() = delete;
    // `ratio` is width / height.
    static declarative::AnyView ratioImage(const declarative::Image& image, double ratio);
    // A ratio of 1.
    static declarative::AnyView squareImage(const declarative::Image& image);
};
