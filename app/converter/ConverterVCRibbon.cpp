// The ribbon that drops onto the backspace key when a conversion is saved.
#include <cmath>
#include <random>

#include "app/bookmarks/BookmarksBundle.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/converter/KTKeyboardView.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/CollisionBehavior.hpp"
#include "platform/ui/DynamicAnimator.hpp"
#include "platform/ui/DynamicItemBehavior.hpp"
#include "platform/ui/GravityBehavior.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Window.hpp"

// Callers draw r from 0 to 19, so the result, in radians a second, runs from -200 degrees (r = 0)
// to +180 degrees (r = 19). At r = 10 the formula would give zero and a ribbon that falls without
// turning, so that draw gets 100 degrees a second instead.
double ConverterVC::ribbonAngularVelocity(int r) {
    // Whole steps of 20 degrees a second; the middle draw still turns.
    return r == 10 ? 1.7453292519943295 : (r - 10) * M_PI / 180 * 20;
}

void ConverterVC::dropRibbon() {
    // A ribbon from an earlier save may still be on screen. It goes first, because the member
    // below can track just one.
    if (bookmarkNotifyImage_ && bookmarkNotifyImage_->superview())
        bookmarkNotifyImage_->removeFromSuperview();
    const auto& key = keyboardView_->backSpaceBtn();
    // The ribbon is added to the controller's view, so the key's centre has to be expressed in
    // that view's coordinates.
    const double x = key->convertPointTo(key->bounds().center(), view().get()).x;
    auto image = BookmarksBundle::image("bkmrk_ribbon");
    // Only a template image takes the tint colour set below.
    if (image) *image = image->withRenderingMode(graphics::RenderingMode::alwaysTemplate);
    auto ribbon = std::make_shared<ui::ImageView>(image);
    ribbon->setContentMode(ui::ContentMode::scaleAspectFit);
    ribbon->setTintColor(ThemeManager::tintColor());
    const ui::Size size = image ? image->size() : ui::Size{24, 34};
    // Starts above the top edge. 12 is half of the fallback width of 24, which centres the ribbon
    // on the key.
    ribbon->setFrame({x - 12, -60, size.width, size.height});
    view()->addSubview(ribbon);
    // bookmarkAnimation picks the ribbon up from this member, so it must be set before the
    // animation starts.
    bookmarkNotifyImage_ = ribbon;
    const double top = view()->window() ? view()->window()->windowSafeAreaInsets().top : 0;
    const double panelHeight = converterView_->frame().height();
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    // First stage: slide to just below the converter panel in 0.3 s. After a further 0.2 s at
    // rest, bookmarkAnimation takes over with gravity.
    ui::View::animate(
        0.3, 0, ui::curveEaseOut,
        [ribbon, x, top, panelHeight, size] {
            ribbon->setFrame({x - 12, top + panelHeight, size.width, size.height});
        },
        [weak](bool) {
            foundation::RunLoop::main().postAfter(0.2, [weak] {
                if (auto self = weak.lock()) self->bookmarkAnimation();
            });
        });
}

void ConverterVC::bookmarkAnimation() {
    auto ribbon = bookmarkNotifyImage_;
    if (!ribbon || !ribbon->superview()) return;
    // The animator has to live in a member, since a local one would end with this function and the
    // ribbon would hang still.
    animator_ = std::make_shared<ui::DynamicAnimator>(view());
    const std::vector<std::shared_ptr<ui::View>> items{ribbon};
    animator_->addBehavior(std::make_shared<ui::GravityBehavior>(items));
    auto bounce = std::make_shared<ui::DynamicItemBehavior>(items);
    bounce->elasticity = 0.9;
    animator_->addBehavior(bounce);

    auto collision = std::make_shared<ui::CollisionBehavior>(items);
    // The walls lie 200 points beyond the top and the bottom, so the ribbon is out of sight before
    // it touches one.
    collision->setTranslatesReferenceBoundsIntoBoundary({-200, 0, -200, 0});
    // The collision behavior owns this handler, so a strong capture would keep both alive for
    // good.
    std::weak_ptr<ui::CollisionBehavior> weakCollision = collision;
    // Contacts with the side walls and the ledge arrive here too, so the item's position decides
    // whether it has left.
    collision->onBoundaryContact = [weakCollision](ui::View& item, const std::string&, ui::Point) {
        // Gone past the top or the bottom: it will not come back.
        if (item.frame().minY() <= 600 && item.frame().minY() >= -190) return;
        item.removeFromSuperview();
        if (auto c = weakCollision.lock()) c->removeItem(&item);
    };

    auto spin = std::make_shared<ui::DynamicItemBehavior>(items);
    // Seeded once and shared by later drops.
    static std::mt19937 random{std::random_device{}()};
    spin->addAngularVelocity(ribbonAngularVelocity(std::uniform_int_distribution<int>(0, 19)(random)),
                             ribbon.get());
    animator_->addBehavior(spin);

    // A ledge over the backspace key for the ribbon to land on.
    const auto& key = keyboardView_->backSpaceBtn();
    const ui::Rect f = key->frame();
    const double leading =
        keyboardView_->leadingConstraint() ? keyboardView_->leadingConstraint()->constant() : 0;
    // The ledge is 36 points wide, so starting 18 left of the key's middle centres it.
    const double l = f.minX() + leading + f.width() / 2 - 18;
    const double c = key->convertPointTo(ui::Point{0, 0}, view().get()).y + f.height() / 2;
    // The ledge is a ramp, a flat top and a right side. With l = 300 and c = 700 it runs (300,
    // 702), (309, 692), (336, 692), (336, 708).
    collision->addBoundary("clearButtonCollision1", {l, c + 2}, {l + 9, c - 8});
    collision->addBoundary("clearButtonCollision2", {l + 9, c - 8}, {l + 36, c - 8});
    collision->addBoundary("clearButtonCollision3", {l + 36, c - 8}, {l + 36, c + 8});
    animator_->addBehavior(collision);
}
