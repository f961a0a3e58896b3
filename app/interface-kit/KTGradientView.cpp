#include "app/interface-kit/KTGradientView.hpp"

KTGradientView::KTGradientView() : KTGradientView(ui::Rect{}) {}

KTGradientView::KTGradientView(ui::Rect frame) : ui::View(frame) {
    layer().insertSublayer(gradientBGLayer_, 0);
    updateGradientColors();
}

void KTGradientView::updateGradientColors() {
    gradientBGLayer_->setColors(gradientColors_);
}

void KTGradientView::layoutSubviews() {
    // The layer lives in the view's own coordinates: it covers the bounds wherever the view stands.
    gradientBGLayer_->setFrame(bounds());
    ui::View::layoutSubviews();
}
