// The home screen's views: the converter's container, on a pad the bookmark panel's container at
// the trailing side, the rotation cover, and which of them shows at the current size.
#include "app/preferences/SizeClasser.hpp"
#include "app/shell/HomeVC.hpp"
#include "app/shell/ShellBundle.hpp"
#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/ImageView.hpp"

// Builds the view tree in code. The calculator container is pinned on three sides only; its
// trailing edge is left to fullWidth_ or besidePanel_, which updateLayoutForSizeClass swaps later.
void HomeVC::loadView() {
    auto root = ui::make<ui::View>();
    setView(root);
    auto calculator = ui::make<ui::View>();
    // Without this, constraints derived from the autoresizing mask would compete with the ones
    // activated below.
    calculator->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(calculator);
    ui::LayoutConstraint::activate({calculator->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    calculator->topAnchor().constraintEqualTo(root->topAnchor()),
                                    calculator->bottomAnchor().constraintEqualTo(root->bottomAnchor())});
    fullWidth_ = calculator->trailingAnchor().constraintEqualTo(root->trailingAnchor());
    setCalculatorContainerView(calculator);
    // On other devices the bookmark container and besidePanel_ stay null, and
    // updateLayoutForSizeClass relies on that to do nothing there.
    if (device::current().idiom == device::Idiom::pad) {
        // Hidden until a layout pass finds the full-screen landscape.
        auto bookmarks = ui::make<ui::View>();
        bookmarks->setTranslatesAutoresizingMaskIntoConstraints(false);
        bookmarks->setHidden(true);
        root->addSubview(bookmarks);
        auto width = bookmarks->widthAnchor().constraintEqualToConstant(360.3);
        ui::LayoutConstraint::activate({bookmarks->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                        bookmarks->topAnchor().constraintEqualTo(root->topAnchor()),
                                        bookmarks->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
                                        width});
        // Created but left inactive, because the panel starts hidden and the calculator must first
        // reach the screen's edge.
        besidePanel_ = calculator->trailingAnchor().constraintEqualTo(bookmarks->leadingAnchor());
        setBookmarkContainerView(bookmarks);
        setBookmarkWidthConstraint(width);
    }
    // Matches the hidden panel: from here on exactly one of the two trailing constraints is meant
    // to be active.
    fullWidth_->setActive(true);
}

// Decides whether the bookmark panel shows and moves the calculator's trailing edge to suit.
// Without size options or a bookmark container nothing changes.
void HomeVC::updateLayoutForSizeClass() {
    auto options = SizeClasser::make(traitCollection());
    auto container = bookmarkContainerView();
    if (!options || !container) return;
    // Starting from the current state means that options matching none of the cases below leave
    // the panel as it is.
    bool hidden = container->isHidden();
    if (options->contains(SizeClasser::iPadPortrait)) hidden = true;
    if (options->contains(SizeClasser::iPadLandscape)) hidden = false;
    // The split checks come after the landscape one so that they win: with iPadLandscape and
    // splitHalf both set, hidden goes to false and then back to true.
    if (options->contains(SizeClasser::splitOneThird)) hidden = true;
    if (options->contains(SizeClasser::splitHalf)) hidden = true;
    if (options->contains(SizeClasser::splitTwoThirds)) hidden = true;
    container->setHidden(hidden);
    // besidePanel_ should be active exactly when the panel is visible, so equality with hidden
    // means the constraints are out of date. With hidden true and besidePanel_ active they are
    // swapped; with it inactive nothing happens, and no further layout is requested.
    if (besidePanel_ && besidePanel_->isActive() == hidden) {
        // Deactivate first so the two never hold at once.
        (hidden ? besidePanel_ : fullWidth_)->setActive(false);
        (hidden ? fullWidth_ : besidePanel_)->setActive(true);
        view()->setNeedsLayout();
    }
}

// Builds the cover once and returns the same view afterwards. It starts fully transparent, so
// creating it changes nothing visible until a caller raises its alpha.
const std::shared_ptr<ui::View>& HomeVC::rotationView() {
    if (rotationView_) return rotationView_;
    auto cover = ui::make<ui::View>();
    cover->setBackgroundColor(graphics::Color{0, 0, 0, 1});
    cover->setAlpha(0);
    cover->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto root = view();
    // The cover must be in the root's tree before it is constrained to the root's anchors.
    root->addSubview(cover);
    ui::LayoutConstraint::activate({cover->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    cover->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                    cover->topAnchor().constraintEqualTo(root->topAnchor()),
                                    cover->bottomAnchor().constraintEqualTo(root->bottomAnchor())});
    auto logo = ui::make<ui::ImageView>();
    logo->setImage(ShellBundle::image("hk_logo"));
    logo->setContentMode(ui::ContentMode::scaleAspectFit);
    logo->setTranslatesAutoresizingMaskIntoConstraints(false);
    cover->addSubview(logo);
    ui::LayoutConstraint::activate({logo->centerXAnchor().constraintEqualTo(cover->centerXAnchor()),
                                    logo->centerYAnchor().constraintEqualTo(cover->centerYAnchor()),
                                    logo->widthAnchor().constraintEqualToConstant(120),
                                    logo->heightAnchor().constraintEqualToConstant(120)});
    rotationView_ = cover;
    return rotationView_;
}
