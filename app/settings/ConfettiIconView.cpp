/*
 * Shows a small app icon with a confetti cannon over it and fires the cannon on a tap or, when
 * asked, on appearing. Both ways raise the counter, switch taps off and meet in counterChanged,
 * which passes the counter to the cannon, reports a change and starts two timers: one ends the
 * pop, the other allows taps again. The host redraws on onChange and takes a fresh body, built
 * from the current scale, cannon and interface style.
 */
#include "app/settings/ConfettiIconView.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/confetti/ConfettiType.hpp"
#include "platform/declarative/Font.hpp"
#include "platform/declarative/LinearGradient.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace {

// The platform's standard colours that the declarative layer does not name.
const graphics::Color kYellow{1, 204 / 255.0, 0, 1};
const graphics::Color kPink{1, 45 / 255.0, 85 / 255.0, 1};
const graphics::Color kPurple{175 / 255.0, 82 / 255.0, 222 / 255.0, 1};
const graphics::Color kOrange{1, 149 / 255.0, 0, 1};

ConfettiCannon::Options banknotes() {
    ConfettiCannon::Options o;
    o.num = 1;
    o.confettiTypes = {ConfettiType::text("💷"), ConfettiType::text("💴"), ConfettiType::text("💵"),
                       ConfettiType::text("💶")};
    o.colors = {declarative::StandardColor::blue(),
                declarative::StandardColor::red(),
                declarative::StandardColor::green(),
                kYellow,
                kPink,
                kPurple,
                kOrange};
    o.confettiSize = 30;
    o.rainHeight = 600;
    o.fadesOut = true;
    o.opacity = 1;
    o.openingAngle = declarative::Angle::degrees(60);
    o.closingAngle = declarative::Angle::degrees(120);
    o.radius = 300;
    // The same two constants time the tap lock in counterChanged, so a change to either moves the
    // burst and the lock together.
    o.repetitions = ConfettiIconView::repetitions;
    o.repetitionInterval = ConfettiIconView::repetitionInterval;
    return o;
}

// Our own drawing of the app icon ("quondel_icon_dark" / "quondel_icon_light"): a rounded tile
// with two overlapping coins.
declarative::AnyView appIcon(bool dark) {
    // The coins are 16 across with centres 8 and 6 apart, a distance of 10, so they overlap by 6.
    // Later entries lie on top: coinA covers coinB, and the letter, sharing coinA's offset and the
    // tile's colour, looks cut out of it.
    const auto tile = dark ? graphics::Color::rgb(0.11, 0.12, 0.14) : graphics::Color::rgb(0.97, 0.97, 0.98);
    const auto coinA = graphics::Color::hsb(0.43, 0.71, 0.99);
    const auto coinB = graphics::Color::hsb(0.12, 0.8, 1.0);
    return declarative::ZStack({
        declarative::Shape::roundedRectangle(8, declarative::RoundedCornerStyle::continuous).fill(tile),
        declarative::Shape::circle().fill(coinB).frame(16, 16).offset(4, 3),
        declarative::Shape::circle().fill(coinA).frame(16, 16).offset(-4, -3),
        declarative::Text::verbatim("V")
            .font(declarative::Font::system(11, graphics::FontWeight::bold))
            .foregroundColor(tile)
            .offset(-4, -3),
    });
}

} // namespace

std::shared_ptr<ConfettiIconView> ConfettiIconView::make(std::shared_ptr<FromUIKit> fromUIKit,
                                                         std::shared_ptr<ConfettiRandom> random) {
    auto cannon = ConfettiCannon::make(0, banknotes(), std::move(random));
    // The constructor is private, so make_shared cannot reach it. The object must be held by a
    // shared_ptr: without one weak_from_this is empty and the timers would do nothing.
    return std::shared_ptr<ConfettiIconView>(new ConfettiIconView(std::move(fromUIKit), std::move(cannon)));
}

ConfettiIconView::ConfettiIconView(std::shared_ptr<FromUIKit> fromUIKit,
                                   std::shared_ptr<ConfettiCannon> cannon)
    : fromUIKit_(std::move(fromUIKit)), cannon_(std::move(cannon)) {}

void ConfettiIconView::appear() {
    cannon_->appear();
    // All three must agree: the host asked for it, motion is not reduced and the stored setting
    // does not hide it. Unlike a tap, this plays no feedback and leaves the scale at 1.
    if (fromUIKit_->canonOnAppear() && !isReduceMotionEnabled() &&
        !UserDefaultsManager::is3DTouchHelpHidden()) {
        ++counter_;
        enableTap_ = false;
        counterChanged();
    }
}

void ConfettiIconView::tap() {
    // Taps during a running burst are dropped, not queued.
    if (!enableTap_) return;
    FeedbackManager::shared().play(8);
    ++counter_;
    enableTap_ = false;
    scale_ = 1.1; // the pop (0.06 s ease-in-out; drawn at its end)
    counterChanged();
}

void ConfettiIconView::counterChanged() {
    // The cannon gets the counter before changed() runs, because the host looks at the cannon's
    // bursts in that callback.
    cannon_->setCounter(counter_);
    changed();
    std::weak_ptr<ConfettiIconView> weak = weak_from_this();
    // Runs after 10 * 0.1 = 1 second. Clearing canonOnAppear here, also after a tap, keeps a later
    // appearance from firing by itself.
    foundation::RunLoop::main().postAfter(repetitionInterval * repetitions, [weak] {
        if (auto self = weak.lock()) {
            self->enableTap_ = true;
            self->fromUIKit_->setCanonOnAppear(false);
            self->changed();
        }
    });
    // The pop ends at 0.08 s, long before taps return at 1 s, so this timer cannot cut short the
    // pop of a following tap.
    foundation::RunLoop::main().postAfter(0.08, [weak] {
        if (auto self = weak.lock()) {
            self->scale_ = 1;
            self->changed();
        }
    });
}

void ConfettiIconView::changed() {
    if (onChange) onChange();
}

declarative::AnyView ConfettiIconView::body() const {
    const bool dark = fromUIKit_->isDarkInterface();
    // The scale applies to the icon alone; the confetti keeps its size during the pop.
    return declarative::ZStack({
                                   appIcon(dark).frame(34, 34).scaleEffect(scale_, scale_),
                                   cannon_->view(),
                               })
        .colorScheme(dark ? declarative::ColorScheme::dark : declarative::ColorScheme::light);
}
