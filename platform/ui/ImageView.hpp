#pragma once
// An image view: a bitmap, vector or symbol image placed by the content mode, tinted when a
// template.
#include <optional>

#include "platform/graphics/Image.hpp"
#include "platform/ui/View.hpp"

namespace ui {

using graphics::Image;

class ImageView : public View {
  public:
    ImageView();
    explicit ImageView(std::optional<Image> image);
    explicit ImageView(Rect frame);

    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> image);
    const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<Image> image) {
        highlightedImage_ = std::move(image);
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) {
        highlighted_ = h;
        setNeedsDisplay();
    }
    // The point size symbols are drawn at (their configuration).
    double symbolPointSize() const { return symbolSize_; }
    void setSymbolPointSize(double s) {
        symbolSize_ = s;
        invalidateIntrinsicContentSize();
    }
    Size intrinsicContentSize() const override;
    // Where the shown image is drawn in the bounds (may reach past them when it fills them).
    std::optional<Rect> imageFrame() const;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    std::optional<Image> image_;
    std::optional<Image> highlightedImage_;
    bool highlighted_ = false;
    double symbolSize_ = 17;
};

// Where an image goes inside a rectangle for a content mode.
Rect contentRect(ContentMode mode, Size content, const Rect& bounds);

} // namespace ui
