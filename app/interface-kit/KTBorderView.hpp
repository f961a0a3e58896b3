#pragma once
// A view with hairline borders along its top and bottom and a soft shadow (the sheets' top bar,
// the pickers' headers). updateColors recolours it for the current theme.
#include <memory>

#include "platform/ui/Layer.hpp"
#include "platform/ui/View.hpp"

class KTBorderView : public ui::View {
  public:
    KTBorderView();
    explicit KTBorderView(ui::Rect frame);

    bool topBorder() const { return topBorder_; }
    void setTopBorder(bool show);
    bool bottomBorder() const { return bottomBorder_; }
    void setBottomBorder(bool show);
    double thickness() const { return thickness_; }
    void setThickness(double t);
    double margin() const { return margin_; }
    void setMargin(double m);
    // The shadow's opacity: 0.01 when set true, 0 when set false; never set keeps the layer's own.
    bool enableShadow() const { return enableShadow_; }
    void setEnableShadow(bool enable);
    // No background of its own; setting it (either way) resets the border colour.
    bool transparent() const { return transparent_; }
    void setTransparent(bool t);

    const std::shared_ptr<ui::Layer>& topBorderLayer() const { return topBorderLayer_; }
    const std::shared_ptr<ui::Layer>& bottomBorderLayer() const { return bottomBorderLayer_; }
    graphics::Color borderColor() const { return borderColor_; }

    // Places both border layers, adds them and colours them (run once at creation).
    virtual void setupBorders();
    // Background by theme (clear when transparent), both borders in `color`, kept as borderColor.
    virtual void updateColors(graphics::Color color);
    // Places both border layers for the current size.
    void layoutBorders();
    void layoutSubviews() override;

  private:
    bool topBorder_ = true;
    bool bottomBorder_ = true;
    double thickness_ = 1;
    double margin_ = 0;
    bool enableShadow_ = true;
    bool transparent_ = false;
    std::shared_ptr<ui::Layer> topBorderLayer_ = std::make_shared<ui::Layer>();
    std::shared_ptr<ui::Layer> bottomBorderLayer_ = std::make_shared<ui::Layer>();
    graphics::Color borderColor_;
};
