/*
 * Builds a modal screen's top bar in code and registers that builder under an interface file name,
 * so that loading the name runs it. make constructs the bar and calls setup, which loads the file
 * with the bar as owner; buildInterface creates the views, ties them together with constraints and
 * stores them in the owner's weak references. The view tree keeps the parts alive, and the bar
 * itself holds just the root strongly. The accessors for the parts therefore answer null until
 * setup has loaded the file.
 */
#include "app/interface-kit/HKModalTopBar.hpp"

#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/InterfaceFile.hpp"

namespace {

// Shared by the frames and the width constraints of both buttons, so the first layout does not
// change their width.
constexpr double kButtonWidth = 74;

} // namespace

std::shared_ptr<HKModalTopBar> HKModalTopBar::make(ui::Rect frame) {
    // Plain new, because the constructor is protected and make_shared could not reach it.
    std::shared_ptr<HKModalTopBar> bar(new HKModalTopBar(frame));
    bar->setup();
    return bar;
}

void HKModalTopBar::setup() {
    // A static initialised by a lambda runs once per process, so the builder is registered by the
    // first bar and later bars skip it. It must come before the load below, which looks the name
    // up.
    static const bool registered = [] {
        ui::InterfaceFile::add<HKModalTopBar>("HKModalTopBar", &HKModalTopBar::buildInterface);
        return true;
    }();
    (void)registered;
    contentView_ = ui::InterfaceFile::load("HKModalTopBar", *this);
    if (!contentView_) return;
    // Filling the bar and resizing with it.
    addSubview(contentView_);
    // Runs after addSubview, since constraints between two views need them in one hierarchy.
    pinEdges(*contentView_, *this);
    if (auto drag = dragImageView()) drag->setHidden(true);
}

void HKModalTopBar::setBackgroundColor(std::optional<graphics::Color> color) {
    ui::View::setBackgroundColor(color);
    // The root is null until setup has loaded it, and stays null if the load fails; the bar's own
    // colour is still set then.
    if (contentView_) contentView_->setBackgroundColor(color);
}

std::shared_ptr<ui::View> HKModalTopBar::buildInterface(HKModalTopBar& owner) {
    // Laid out at the bar's full size, so the buttons' corner masks fit before the first layout.
    const ui::Rect bounds{0, 0, 375, topBarHeight};
    auto root = ui::make<ui::View>(bounds);
    root->setBackgroundColor(graphics::Color{0, 0, 0, 0});

    auto bar = ui::make<KTBorderView>(bounds);
    bar->setTopBorder(false);
    root->addSubview(bar);
    pinEdges(*bar, *root);

    // Makes a button as high as the bar and 74 points wide. The horizontal position is left open:
    // the caller must add a leading or trailing constraint, or the layout is ambiguous.
    auto button = [&](const char* identifier, ui::Rect frame) {
        auto b = ui::make<KT3DTouchButton>(frame);
        b->setAccessibilityIdentifier(identifier);
        b->setTitleFont(graphics::Font::systemFont(16, graphics::FontWeight::medium));
        root->addSubview(b);
        b->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({b->topAnchor().constraintEqualTo(root->topAnchor()),
                                        b->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
                                        b->widthAnchor().constraintEqualToConstant(kButtonWidth)});
        return b;
    };
    // Starts at x = 375 − 74 = 301, where the trailing constraint puts it on a bar 375 points
    // wide.
    auto close =
        button("TopBarCloseButton", ui::Rect{bounds.width() - kButtonWidth, 0, kButtonWidth, topBarHeight});
    close->setTitle(foundation::T("Close"), ui::stateNormal);
    close->trailingAnchor().constraintEqualTo(root->trailingAnchor())->setActive(true);
    auto other = button("TopBarOtherButton", ui::Rect{0, 0, kButtonWidth, topBarHeight});
    other->leadingAnchor().constraintEqualTo(root->leadingAnchor())->setActive(true);

    auto title = ui::make<ui::Label>();
    title->setTextAlignment(graphics::TextAlignment::center);
    // A long title on a narrow bar ("Edit Conversion Action" on a 4-inch phone) shrinks a little
    // rather than losing its end.
    title->setAdjustsFontSizeToFitWidth(true);
    // At the 16-point font the modal controller sets, the text can shrink to 16 × 0.7 = 11.2
    // points before it is cut off.
    title->setMinimumScaleFactor(0.7);
    title->setAccessibilityIdentifier("TopBarTitle");
    root->addSubview(title);
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate(
        {title->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
         title->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
         title->leadingAnchor().constraintGreaterThanOrEqualTo(other->trailingAnchor()),
         title->trailingAnchor().constraintLessThanOrEqualTo(close->leadingAnchor())});

    // Shares the centre with the title label and has a fixed size, so an empty image view does not
    // disturb the rest of the layout.
    auto titleImage = ui::make<ui::ImageView>();
    root->addSubview(titleImage);
    titleImage->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({titleImage->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                    titleImage->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
                                    titleImage->heightAnchor().constraintEqualToConstant(32),
                                    titleImage->widthAnchor().constraintEqualToConstant(120)});

    // Shown by the screens that are in beta.
    auto beta = ui::make<ui::ImageView>();
    beta->setHidden(true);
    root->addSubview(beta);
    beta->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Hangs on the title's trailing edge, so the badge moves along when the title's width changes.
    ui::LayoutConstraint::activate({beta->leadingAnchor().constraintEqualTo(title->trailingAnchor(), 6),
                                    beta->centerYAnchor().constraintEqualTo(title->centerYAnchor())});

    auto drag = ui::make<ui::ImageView>();
    root->addSubview(drag);
    drag->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({drag->topAnchor().constraintEqualTo(root->topAnchor(), 6),
                                    drag->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                    drag->widthAnchor().constraintEqualToConstant(36),
                                    drag->heightAnchor().constraintEqualToConstant(5)});

    // The owner's references are weak; the parts survive this function because the root, which is
    // returned, holds them as subviews.
    owner.topBar_ = bar;
    owner.closeBtn_ = close;
    owner.otherBtn_ = other;
    owner.titleLabel_ = title;
    owner.titleImage_ = titleImage;
    owner.betaImageView_ = beta;
    owner.dragImageView_ = drag;
    return root;
}
