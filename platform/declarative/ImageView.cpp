/*
 * Builds the element behind an image view. The font, image scale and foreground colour are read
 * from the environment at build time, and the element then measures and draws from those stored
 * values.
 */
#include "platform/declarative/ImageView.hpp"

#include "platform/graphics/GraphicsContext.hpp"

namespace declarative {
namespace {

double scaleFactor(ImageScale scale) {
    switch (scale) {
    case ImageScale::small:
        return 0.8;
    case ImageScale::medium:
        return 1.0;
    case ImageScale::large:
        return 1.3;
    }
    return 1.0;
}

class ImageElement : public Element {
  public:
    // image_ is declared before bitmap_ and so is initialised first, which lets the bitmap be
    // resolved from it. Resolving once here spares measuring and drawing the lookup.
    ImageElement(Image image, Size size, graphics::Color tint, bool resizable)
        : image_(std::move(image)), bitmap_(image_.resolve()), size_(size), tint_(tint),
          resizable_(resizable) {}
    void draw(cairo_t* cr) const override {
        Rect bounds{{}, frame().size};
        if (image_.kind() == Image::Kind::systemSymbol)
            graphics::drawSymbol(cr, image_.name(), bounds, tint_);
        else if (bitmap_)
            graphics::drawImage(cr, *bitmap_, bounds, tint_);
    }

  protected:
    Size measure(ProposedSize p) override {
        Size ideal = size_;
        // A missing asset has no size of its own, and draw leaves its bounds blank.
        if (image_.kind() != Image::Kind::systemSymbol) ideal = bitmap_ ? bitmap_->size() : Size{};
        if (!resizable_) return ideal;
        return {p.width.value_or(ideal.width), p.height.value_or(ideal.height)};
    }

  private:
    Image image_;
    std::optional<graphics::Image> bitmap_;
    Size size_;
    graphics::Color tint_;
    bool resizable_;
};

AnyView makeImage(const Image& image, bool resizable) {
    return AnyView::make([image, resizable](const BuildContext& context) {
        // A 17 point font at the large scale gives a symbol 17 * 1.3 = 22.1 on each side.
        double side =
            context.environment.resolvedFont().pointSize() * scaleFactor(context.environment.imageScale);
        return std::make_shared<ImageElement>(image, Size{side, side},
                                              context.environment.resolvedForeground(), resizable);
    });
}

} // namespace

ImageView::ImageView(Image image) : AnyView(makeImage(image, false)) {}

AnyView ImageView::resizable(Image image) {
    return makeImage(image, true);
}

} // namespace declarative
