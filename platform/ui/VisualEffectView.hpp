#pragma once
// The blur stand-in: a translucent fill over what is behind, with a content view on top.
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

  private:
    std::optional<BlurStyle> effect_;
    bool vibrancy_;
    std::shared_ptr<View> content_;
};

} // namespace ui
