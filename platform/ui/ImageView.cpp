/*
 * Shows one image in a view, measuring it for layout and placing it for drawing. The highlight
 * flag picks the image, imageFrame turns that choice, the bounds and the content mode into a
 * rectangle, and draw passes the rectangle on with the tint colour. Bitmaps and vectors go through
 * contentRect, while symbols become a centred square.
 */
#include "platform/ui/ImageView.hpp"

#include <algorithm>

namespace ui {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}
// The frame starts at the image's natural size, so a symbol gets 17 by 17, the default symbol
// size. A zero-width image leaves the frame alone.
ImageView::ImageView(std::optional<Image> image) : ImageView() {
    image_ = std::move(image);
    Size s = intrinsicContentSize();
    if (s.width > 0) setFrame(Rect{0, 0, s.width, s.height});
}
ImageView::ImageView(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void ImageView::setImage(std::optional<Image> image) {
    image_ = std::move(image);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

// Measures the normal image only, so switching the highlight never changes the layout.
Size ImageView::intrinsicContentSize() const {
    if (!image_) return {noIntrinsicMetric, noIntrinsicMetric};
    if (image_->isSymbol()) return {symbolSize_, symbolSize_};
    return image_->size();
}

// Content of 200 by 100 in bounds of 100 by 100 gives scales 0.5 and 1: fit makes 100 by 50 at y
// 25, fill makes 200 by 100 at x -50.
Rect contentRect(ContentMode mode, Size content, const Rect& b) {
    // Empty content would divide by zero below.
    if (content.width <= 0 || content.height <= 0) return b;
    double sx = b.width() / content.width, sy = b.height() / content.height;
    switch (mode) {
    case ContentMode::scaleToFill:
        return b;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
        double s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = content.width * s, h = content.height * s;
        return Rect{b.midX() - w / 2, b.midY() - h / 2, w, h};
    }
    case ContentMode::center:
        return Rect{b.midX() - content.width / 2, b.midY() - content.height / 2, content.width,
                    content.height};
    case ContentMode::top:
        return Rect{b.midX() - content.width / 2, b.minY(), content.width, content.height};
    case ContentMode::bottom:
        return Rect{b.midX() - content.width / 2, b.maxY() - content.height, content.width, content.height};
    case ContentMode::left:
        return Rect{b.minX(), b.midY() - content.height / 2, content.width, content.height};
    case ContentMode::right:
        return Rect{b.maxX() - content.width, b.midY() - content.height / 2, content.width, content.height};
    }
    return b;
}

std::optional<Rect> ImageView::imageFrame() const {
    const auto& img = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    if (!img) return std::nullopt;
    Rect b = bounds();
    if (!img->isSymbol()) return contentRect(contentMode(), img->size(), b);
    // Non-scaling modes only shrink a symbol: size 17 in 40 by 10 gives side 10. Scaling modes
    // ignore the symbol size and use the shorter edge.
    double side = std::min({symbolSize_, b.width(), b.height()});
    if (contentMode() == ContentMode::scaleAspectFit || contentMode() == ContentMode::scaleToFill ||
        contentMode() == ContentMode::scaleAspectFill)
        side = std::min(b.width(), b.height());
    return Rect{b.midX() - side / 2, b.midY() - side / 2, side, side};
}

void ImageView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    // Must stay the same choice as in imageFrame: a returned rectangle is what proves that this
    // optional holds an image.
    const auto& img = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    if (auto r = imageFrame()) graphics::drawImage(ctx.cairo(), *img, *r, tintColor());
}

} // namespace ui
