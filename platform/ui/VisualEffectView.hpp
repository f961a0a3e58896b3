#pragma once
// A blur material: what is drawn behind it, blurred, under a translucent tint, with a content
// view on top. A vibrancy view draws nothing of its own: its content is drawn in one colour made
// from the material and the vibrancy style, keeping only the content's coverage, so text and
// symbols take the material's tint and let some of the blurred backdrop through.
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
    enum class VibrancyStyle {
        label,
        secondaryLabel,
        tertiaryLabel,
        quaternaryLabel,
        fill,
        secondaryFill,
        tertiaryFill,
        separator
    };
    explicit VisualEffectView(std::optional<BlurStyle> blur = BlurStyle::regular, bool vibrancy = false);
    std::optional<BlurStyle> effect() const { return effect_; }
    void setEffect(std::optional<BlurStyle> e);
    bool isVibrancy() const { return vibrancy_; }
    VibrancyStyle vibrancyStyle() const { return vibrancyStyle_; }
    void setVibrancyStyle(VibrancyStyle style);
    std::shared_ptr<View> contentView();
    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

    // The colour a vibrancy view draws its content in; none for a blur view or without an effect.
    std::optional<Color> vibrantContentColor() const;

    // How far a material blurs, in points per box pass (three passes).
    static double blurRadius(BlurStyle style);
    // Whether the material is dark in that interface style (the fixed light and dark materials
    // keep their look).
    static bool isDark(BlurStyle style, UserInterfaceStyle interface);
    // The tint laid over the blurred backdrop.
    static Color tint(BlurStyle style, UserInterfaceStyle interface);
    // The vibrant colour of content over the material: the tint moved towards black (light
    // materials) or white (dark ones), less for the secondary styles and fills, and translucent.
    static Color vibrancyColor(BlurStyle style, VibrancyStyle vibrancy, UserInterfaceStyle interface);

  private:
    std::optional<BlurStyle> effect_;
    bool vibrancy_;
    VibrancyStyle vibrancyStyle_ = VibrancyStyle::label;
    std::shared_ptr<View> content_;
};

} // namespace ui
