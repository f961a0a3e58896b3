/*
 * Declares a view whose natural size follows from its style and whose timer id doubles as its
 * animation state.
 */
#pragma once
// The spinning activity indicator, turned by a run-loop timer while animating.
#include <optional>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class ActivityIndicatorView : public View {
  public:
    enum class Style { medium, large };
    explicit ActivityIndicatorView(Style style = Style::medium);
    ~ActivityIndicatorView() override;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);
    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> c) {
        color_ = c;
        setNeedsDisplay();
    }
    Size intrinsicContentSize() const override {
        return style_ == Style::large ? Size{37, 37} : Size{20, 20};
    }
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    Style style_;
    bool hidesWhenStopped_ = true;
    // When unset, draw() uses the system grey.
    std::optional<Color> color_;
    // Zero while stopped; otherwise the id needed to cancel the timer.
    foundation::TimerId timer_ = 0;
    // The index of the brightest spoke, 0 to 7. Stopping does not reset it, so a restart continues
    // from there.
    int phase_ = 0;
};

} // namespace ui
