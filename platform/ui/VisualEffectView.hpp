#pragma once
// A blur material: what is drawn behind it, blurred, under a translucent tint, with a content
// view on top. A vibrancy view draws nothing of its own.
#include <memory>
#include <optional>

#include "platform/ui/View.hpp"

namespace ui {

class VisualEffectView : public View {
  public:
    enum class BlurStyle {
        regular,
        prominent,
        light,
        dark,
        extraLight,
        systemMaterial,
        systemThinMaterial,
        systemUltraThinMaterial,
        systemChromeMaterial
    };
    explicit VisualEffectView(std::optional<BlurStyle> blur = BlurStyle::regular, bool vibrancy = false);
    std::optional<BlurStyle> effect() const { return effect_; }
    void setEffect(std::optional<BlurStyle> e);
    bool isVibrancy() const { return vibrancy_; }
    std::shared_ptr<View> contentView();
    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    // How far a material blurs, in points per box pass (three passes).
    static double blurRadius(BlurStyle style);

  private:
    std::optional<BlurStyle> effect_;
    bool vibrancy_;
    std::shared_ptr<View> content_;
};

} // namespace ui
