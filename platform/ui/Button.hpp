#pragma once
// Buttons: per-state titles, colours, images, background images and attributed titles; menus.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/graphics/Font.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/Control.hpp"

namespace ui {

using graphics::AttributedString;
using graphics::Font;
using graphics::Image;

class Button : public Control {
  public:
    enum class Type { custom, system, close, detailDisclosure, contactAdd };
    explicit Button(Type type = Type::system);
    explicit Button(Rect frame) : Button(Type::system) { setFrame(frame); }

    Type buttonType() const { return type_; }
    std::optional<std::string> title(unsigned state) const;
    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<Color> titleColor(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    std::optional<Image> image(unsigned state) const;
    void setImage(std::optional<Image> image, unsigned state);
    std::optional<Image> backgroundImage(unsigned state) const;
    void setBackgroundImage(std::optional<Image> image, unsigned state);
    std::optional<AttributedString> attributedTitle(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);

    // What the current state shows (falls back to the normal state's values).
    std::optional<std::string> currentTitle() const;
    Color currentTitleColor() const;
    std::optional<Image> currentImage() const;
    std::optional<Image> currentBackgroundImage() const;
    std::optional<AttributedString> currentAttributedTitle() const;

    Font titleFont() const { return font_; }
    void setTitleFont(Font f) {
        font_ = f;
        invalidateIntrinsicContentSize();
    }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets e) {
        contentInsets_ = e;
        invalidateIntrinsicContentSize();
    }
    double imageTitlePadding() const { return padding_; }
    void setImageTitlePadding(double p) {
        padding_ = p;
        invalidateIntrinsicContentSize();
    }
    double symbolPointSize() const { return symbolSize_; }
    void setSymbolPointSize(double s) {
        symbolSize_ = s;
        invalidateIntrinsicContentSize();
    }
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    void setAdjustsImageWhenHighlighted(bool a) { adjustsImage_ = a; }

    Size intrinsicContentSize() const override;
    // Where the image and the title are drawn, in bounds coordinates (centred in the content area;
    // wider than it when the title does not fit).
    Rect contentFrame() const;
    std::optional<double> firstBaselineFromTop() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }
    // A title or image set for some state other than the normal one may change the size too.
    void stateDidChange() override;
    void didTap() override;

  private:
    template <class T> std::optional<T> lookup(const std::map<unsigned, T>& m, unsigned state) const;
    Size imageSize() const;
    AttributedString titleText() const;
    // The title's size, measured again only when the title changes: the layout asks for a key's
    // size at every pass that touches its row.
    Size titleSize(const AttributedString& title) const;
    mutable std::optional<std::pair<AttributedString, Size>> measuredTitle_;
    Type type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> colors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    std::map<unsigned, AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    EdgeInsets contentInsets_;
    double padding_ = 4;
    double symbolSize_ = 17;
    bool adjustsImage_ = true;
};

} // namespace ui
