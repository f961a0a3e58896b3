/*
 * Keeps two thin sublayers along the top and bottom edges of the view. Construction places, adds
 * and colours them once; after that, changes of size, thickness or margin go through
 * layoutBorders, and colour changes go through updateColors, which also repaints the background.
 * The show flags only hide a layer, so its frame and colour stay current while it is hidden.
 */
#include "app/interface-kit/KTBorderView.hpp"

#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/ThemeManager.hpp"

KTBorderView::KTBorderView() : KTBorderView(ui::Rect{}) {}

KTBorderView::KTBorderView(ui::Rect frame)
    : ui::View(frame), borderColor_(ThemeManager::elevatedBackgroundColor()) {
    // Virtual, but called from the constructor: a subclass's override does not run at this point.
    setupBorders();
}

void KTBorderView::setupBorders() {
    layoutBorders();
    layer().addSublayer(topBorderLayer_);
    layer().addSublayer(bottomBorderLayer_);
    topBorderLayer_->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    bottomBorderLayer_->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    topBorderLayer_->setHidden(false);
    bottomBorderLayer_->setHidden(false);
}

void KTBorderView::layoutBorders() {
    const double w = bounds().width(), h = bounds().height();
    topBorderLayer_->setFrame(ui::Rect{margin_, 0, w - 2 * margin_, thickness_});
    bottomBorderLayer_->setFrame(ui::Rect{margin_, h - thickness_, w - 2 * margin_, thickness_});
}

void KTBorderView::setTopBorder(bool show) {
    topBorder_ = show;
    topBorderLayer_->setHidden(!show);
}

void KTBorderView::setBottomBorder(bool show) {
    bottomBorder_ = show;
    bottomBorderLayer_->setHidden(!show);
}

void KTBorderView::setThickness(double t) {
    thickness_ = t;
    layoutBorders();
}

void KTBorderView::setMargin(double m) {
    margin_ = m;
    layoutBorders();
}

void KTBorderView::setEnableShadow(bool enable) {
    enableShadow_ = enable;
    layer().setShadowOpacity(enable ? 0.01 : 0);
}

void KTBorderView::setTransparent(bool t) {
    transparent_ = t;
    // Goes through updateColors because the background is chosen there from transparent_.
    updateColors(ThemeManager::elevatedBackgroundColor());
}

void KTBorderView::updateColors(graphics::Color color) {
    setBackgroundColor(transparent_ ? graphics::Color{0, 0, 0, 0} : themeBaseColor());
    topBorderLayer_->setBackgroundColor(color);
    bottomBorderLayer_->setBackgroundColor(color);
    borderColor_ = color;
}

void KTBorderView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutBorders();
    // The shadow falls outside the bounds, so clipping the layer would cut it off.
    layer().setMasksToBounds(false);
    layer().setShadowColor(graphics::Color::hsb(0, 0, 0.025));
    layer().setShadowOffset(ui::Size{0, 0});
    // The path is a fixed rectangle, so it has to be rebuilt whenever the bounds change.
    layer().setShadowPath(graphics::Path::rect(bounds()));
    layer().setShadowRadius(6);
}
