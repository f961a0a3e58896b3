#pragma once
// A view with a gradient layer behind its content (the converter panel and the accessory bar).
#include <memory>
#include <vector>

#include "platform/ui/Layer.hpp"
#include "platform/ui/View.hpp"

class KTGradientView : public ui::View {
  public:
    KTGradientView();
    explicit KTGradientView(ui::Rect frame);

    const std::shared_ptr<ui::GradientLayer>& gradientBGLayer() const { return gradientBGLayer_; }
    const std::vector<graphics::Color>& gradientColors() const { return gradientColors_; }
    void setGradientColors(std::vector<graphics::Color> colors) { gradientColors_ = std::move(colors); }
    // Kept for interface files; nothing reads it.
    double gradientAngle() const { return gradientAngle_; }
    void setGradientAngle(double angle) { gradientAngle_ = angle; }

    // Copies gradientColors into the layer.
    virtual void updateGradientColors();
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::GradientLayer> gradientBGLayer_ = std::make_shared<ui::GradientLayer>();
    std::vector<graphics::Color> gradientColors_{graphics::Color{0, 0, 0, 0}};
    double gradientAngle_ = 0;
};
