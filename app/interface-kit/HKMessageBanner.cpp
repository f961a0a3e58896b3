/*
 * Shows a message at the bottom of a host view and slides it in and out by changing the constant
 * of one bottom constraint. setup builds the views once and must come first; the other methods
 * return early until it has run. The cross and the auto-hide timer do not call hide() themselves
 * but the callback given to setup, so the owner decides what hiding involves. Keyboard
 * notifications keep a lift that is added to the shown position, and a generation counter stops an
 * old hide from blanking a newer message.
 */
#include "app/interface-kit/HKMessageBanner.hpp"

#include <algorithm>

#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/KeyboardNotifications.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/Window.hpp"

namespace {

const graphics::Color kClear{0, 0, 0, 0};

bool lightThemeSelected() {
    return UserDefaultsManager::shared().themeModeSelected() == 1;
}

// The system "xmark" drawn into a bitmap in `color`, so it keeps that colour on the button.
graphics::Image crossImage(const graphics::Color& color) {
    // The bitmap takes its side from the theme's symbol configuration and is drawn at the screen's
    // scale to stay sharp.
    const double size = ThemeManager::symbolConfiguration(ThemeManager::regularFont(16)).pointSize;
    return graphics::ImageRenderer(graphics::Size{size, size}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.drawSymbol("xmark", graphics::Rect{0, 0, size, size}, color);
        })
        .withRenderingMode(graphics::RenderingMode::alwaysOriginal);
}

} // namespace

// The timer's block captures this object, so it must not fire after the banner has gone.
HKMessageBanner::~HKMessageBanner() {
    if (autoHideTimer_) foundation::RunLoop::main().cancel(autoHideTimer_);
}

void HKMessageBanner::setup(ui::View& host, std::function<void()> hideMessage) {
    host_ = host.selfView();
    hideMessage_ = std::move(hideMessage);

    messageView_ = ui::make<ui::View>(ui::Rect{0, 0, host.bounds().width(), messageViewHeight});
    messageView_->setBackgroundColor(kClear);
    host.addSubview(messageView_);
    messageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Kept as a member because show, hide and followKeyboard all move the banner through its
    // constant; a positive value pushes it below the safe area.
    messageBottomConstraint_ =
        messageView_->bottomAnchor().constraintEqualTo(host.safeAreaLayoutGuide().bottomAnchor());
    ui::LayoutConstraint::activate(
        {messageView_->leadingAnchor().constraintEqualTo(host.leadingAnchor(), 20),
         messageView_->trailingAnchor().constraintEqualTo(host.trailingAnchor(), -20),
         messageView_->heightAnchor().constraintEqualToConstant(messageViewHeight),
         messageBottomConstraint_});

    blurredEffectMessageView_ = ui::make<ui::VisualEffectView>(std::nullopt);
    refreshBlur();
    messageView_->addSubview(blurredEffectMessageView_);
    pinEdges(*blurredEffectMessageView_, *messageView_);

    // Added after the blur and so above it: the message's tint colours the blurred background
    // without replacing it.
    messageBGView_ = ui::make<ui::View>();
    messageBGView_->setBackgroundColor(kClear);
    messageView_->addSubview(messageBGView_);
    pinEdges(*messageBGView_, *messageView_);

    auto stack = ui::make<ui::StackView>();
    stack->setAxis(ui::StackView::Axis::horizontal);
    stack->setAlignment(ui::StackView::Alignment::fill);
    // The text takes the free width, so the cross stands at the trailing end whatever its length.
    stack->setDistribution(ui::StackView::Distribution::fill);
    stack->setSpacing(4);
    messageView_->addSubview(stack);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutGuide& margins = messageView_->layoutMarginsGuide();
    ui::LayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(margins.leadingAnchor(), 10),
                                    stack->trailingAnchor().constraintEqualTo(margins.trailingAnchor(), -10),
                                    stack->topAnchor().constraintEqualTo(margins.topAnchor()),
                                    stack->bottomAnchor().constraintEqualTo(margins.bottomAnchor())});

    messageLabel_ = ui::make<ui::Label>();
    // Zero means no limit on the number of lines.
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setFont(
        ThemeManager::font(false, graphics::FontWeight::medium, graphics::FontWeight::regular, 16));
    messageLabel_->setAdjustsFontSizeToFitWidth(true);
    messageLabel_->setBackgroundColor(kClear);
    messageLabel_->setAccessibilityIdentifier("messageLabel");
    stack->addArrangedSubview(messageLabel_);

    messageDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    messageDismissBtn_->setTitle(std::string(), ui::stateNormal);
    messageDismissBtn_->setAccessibilityIdentifier("messageDismissButton");
    // The block holds its own copy of the callback and does not refer to the banner.
    messageDismissBtn_->addTarget(
        [hide = hideMessage_](ui::Control&) {
            if (hide) hide();
        },
        ui::touchUpInside);
    // 24 points wide: the stack sizes its items by their own size.
    messageDismissBtn_->setContentEdgeInsets({0, 4, 0, 4});
    stack->addArrangedSubview(messageDismissBtn_);

    messageActivityView_ = ui::make<ui::ActivityIndicatorView>();
    stack->addArrangedSubview(messageActivityView_);
    for (ui::View* item :
         std::initializer_list<ui::View*>{messageDismissBtn_.get(), messageActivityView_.get()}) {
        // Required priorities hold the cross and the spinner at their own width, leaving the label
        // as the item that stretches or shrinks.
        item->setContentHuggingPriority(ui::LayoutPriority::required, ui::LayoutAxis::horizontal);
        item->setContentCompressionResistancePriority(ui::LayoutPriority::required,
                                                      ui::LayoutAxis::horizontal);
    }

    stack->setExclusiveTouch(true);
    messageView_->setExclusiveTouch(true);
    // Parks the banner two of its heights below the safe area and transparent, so the first show
    // slides it up from there.
    messageBottomConstraint_->setConstant(2 * messageViewHeight);
    messageView_->setAlpha(0);

    auto& center = foundation::NotificationCenter::defaultCenter();
    keyboardShows_ =
        center.addObserver(ui::keyboardWillShowNotification, nullptr,
                           [this](const foundation::Notification& n) { followKeyboard(n, true); });
    keyboardHides_ =
        center.addObserver(ui::keyboardWillHideNotification, nullptr,
                           [this](const foundation::Notification& n) { followKeyboard(n, false); });
}

double HKMessageBanner::shownOffset() const {
    // Negative constants move the banner up: with no keyboard it rests 10 points above the safe
    // area, and with a lift of 300 it sits at −310.
    return -10 - keyboardLift_;
}

void HKMessageBanner::followKeyboard(const foundation::Notification& notification, bool shows) {
    auto host = host_.lock();
    if (!host || !messageView_) return;
    // Keyboards are posted with their field; one in another window leaves this banner alone.
    if (const auto* field = static_cast<const ui::View*>(notification.object);
        field && field->window() != host->window())
        return;
    // Reset first, so a hiding keyboard, or one without a frame, puts the banner back to its
    // normal place.
    keyboardLift_ = 0;
    if (const auto frame = ui::keyboardInfo(notification).frameEnd; shows && frame) {
        // Without an on-screen keyboard the screens draw the bar above the home indicator's strip.
        const ui::EdgeInsets safe = host->safeAreaInsets();
        // Converted to window coordinates, to be compared with the keyboard's frame. If the safe
        // area ends at 778 and the keyboard starts at 476, the lift is 302. With no on-screen
        // keyboard height the bottom safe inset is added, and a negative result counts as 0.
        const double safeBottom = host->convertRectTo(host->bounds().inset(safe), nullptr).maxY();
        const double strip = ui::onScreenKeyboardHeight() > 0 ? 0 : safe.bottom;
        keyboardLift_ = std::max(0.0, safeBottom - frame->minY() + strip);
    }
    // A hidden banner only remembers the lift; changing the constant now would pull it back into
    // view. The next show uses the stored value.
    if (!shown_) return;
    messageBottomConstraint_->setConstant(shownOffset());
    host->layoutIfNeeded();
}

void HKMessageBanner::show(const std::string& text, std::optional<bool> kind, bool autoHide,
                           bool showActivity) {
    if (!messageView_) return;
    // Raised before anything else changes, so that the completion of a hide still running sees
    // that a newer message has taken over.
    ++*generation_;
    messageLabel_->setText(text);
    // The kind has three cases: none gives a dark tint, true a red one, and false a half-black
    // tint under the light theme or a fully clear one otherwise.
    graphics::Color tint = graphics::Color::black(0.7);
    if (kind && *kind)
        tint = graphics::Color{1, 0.22, 0.22, 0.8};
    else if (kind)
        tint = graphics::Color::black(lightThemeSelected() ? 0.5 : 0);
    messageBGView_->setBackgroundColor(tint);

    const graphics::Color content = contrastingTextColor(messageView_->backgroundColor().value_or(kClear));
    messageLabel_->setTextColor(content);
    messageActivityView_->setColor(content);
    messageDismissBtn_->setTintColor(content);
    // The cross is a bitmap with its colour drawn in, which a tint cannot change, so it is drawn
    // again for each message.
    messageDismissBtn_->setImage(crossImage(content), ui::stateNormal);

    // A finished hide leaves the alpha at 0, so it is restored before the slide begins.
    messageView_->setAlpha(1);
    std::weak_ptr<ui::View> host = host_;
    auto bottom = messageBottomConstraint_;
    shown_ = true;
    // Above the keyboard's bar when one shows, so the bar's buttons stay within reach.
    ui::View::animateSpring(0.5, 0, 0.7, 0, ui::animationNone, [host, bottom, offset = shownOffset()] {
        bottom->setConstant(offset);
        if (auto h = host.lock()) h->layoutIfNeeded();
    });

    if (showActivity) {
        // The cross and the spinner take turns: while activity shows, the user has no button to
        // close the message.
        messageDismissBtn_->setHidden(true);
        messageActivityView_->startAnimating();
    } else {
        messageDismissBtn_->setHidden(false);
        messageActivityView_->stopAnimating();
    }

    // Without this, the timer of an earlier message would hide the new one too soon. Zero stands
    // for no timer pending.
    if (autoHideTimer_) foundation::RunLoop::main().cancel(autoHideTimer_);
    autoHideTimer_ = 0;
    if (autoHide) {
        // The banner cancels the timer when it goes, so the timer may reach it.
        autoHideTimer_ = foundation::RunLoop::main().postAfter(2, [this] {
            // Cleared before the callback runs, because the callback may show another message or
            // destroy the banner, and both would otherwise cancel a timer that has already fired.
            autoHideTimer_ = 0;
            if (hideMessage_) hideMessage_();
        });
    }
}

void HKMessageBanner::hide() {
    if (!messageView_) return;
    shown_ = false;
    std::weak_ptr<ui::View> host = host_;
    std::weak_ptr<ui::View> banner = messageView_;
    auto bottom = messageBottomConstraint_;
    // The number is copied now and compared when the animation ends. If show made it 1 and a
    // second show makes it 2 during the slide, the completion finds 2 instead of 1 and leaves the
    // alpha alone.
    const std::uint64_t shown = *generation_;
    // Sharing the counter lets the completion read it even after the banner object has been
    // destroyed.
    std::shared_ptr<const std::uint64_t> current = generation_;
    ui::View::animateSpring(
        0.3, 0, 0.95, 0, ui::animationNone,
        [host, bottom] {
            bottom->setConstant(2 * messageViewHeight);
            if (auto h = host.lock()) h->layoutIfNeeded();
        },
        [banner, shown, current](bool) {
            auto b = banner.lock();
            // A message shown while the banner went down stays.
            if (b && *current == shown) b->setAlpha(0);
        });
}

void HKMessageBanner::layout() {
    if (!messageView_) return;
    // Views added to the host after setup would otherwise cover the banner.
    if (auto host = host_.lock()) host->bringSubviewToFront(messageView_.get());
    messageView_->setClipsToBounds(true);
    messageView_->layer().setCornerRadius(cornerRadius * 0.8);
    // The bottom corners get a radius of their own, larger on the phone than on the pad.
    roundCorners(*messageView_, graphics::minXMaxYCorner | graphics::maxXMaxYCorner,
                 isPadIdiom() ? cornerRadius : cornerRadius * 2.4);
}

// Can be called again after a theme change, and does nothing before setup has made the view.
void HKMessageBanner::refreshBlur() {
    if (!blurredEffectMessageView_) return;
    const bool light = lightThemeSelected();
    blurredEffectMessageView_->setEffect(light ? ui::VisualEffectView::BlurStyle::light
                                               : ui::VisualEffectView::BlurStyle::systemUltraThinMaterial);
    // The material adapts to the interface style, so the style is fixed here to follow the app's
    // own theme and not the system's.
    blurredEffectMessageView_->setOverrideUserInterfaceStyle(light ? ui::UserInterfaceStyle::light
                                                                   : ui::UserInterfaceStyle::dark);
}
