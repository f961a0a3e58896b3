/*
 * Wraps an image in a view under the aspect-ratio modifier.
 */
#include "packages/widget-components/ImageExtensions.hpp"

#include "packages/widget-components/ViewOperations.hpp"
#include "platform/declarative/ImageView.hpp"

declarative::AnyView ImageExtensions::ratioImage(const declarative::Image& image, double ratio) {
    // The leading `::` is needed, since the parameter `ratio` hides the function.
    return ::ratio(declarative::ImageView(image), ratio);
}

declarative::AnyView ImageExtensions::squareImage(const declarative::Image& image) {
    return ratioImage(image, 1);
}
