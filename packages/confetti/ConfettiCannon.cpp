/*
 * Turns changes of a counter into timed bursts of confetti and draws those on show. A change
 * schedules one or more bursts on the main run loop; each is added to the back of a queue, appears
 * at once, and schedules its own removal from the front. The posted tasks hold only weak
 * references, so a cannon that has been released is not kept alive by them and they do nothing.
 */
#include "packages/confetti/ConfettiCannon.hpp"

#include <string>

#include "platform/declarative/Stack.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"

std::shared_ptr<ConfettiCannon> ConfettiCannon::make(int counter, const Options& o,
                                                     std::shared_ptr<ConfettiRandom> random) {
    auto config = std::make_shared<const ConfettiConfig>(
        o.num, ConfettiConfig::shapesFor(o.confettiTypes, o.colors, o.confettiSize), o.colors, o.confettiSize,
        o.rainHeight, o.fadesOut, o.opacity, o.openingAngle, o.closingAngle, o.radius, o.repetitions,
        o.repetitionInterval);
    // A caller can pass its own source of randomness; null falls back to the shared one.
    if (!random) random = foundation::Shared<ConfettiRandom>::get();
    return std::shared_ptr<ConfettiCannon>(new ConfettiCannon(counter, std::move(config), std::move(random)));
}

ConfettiCannon::ConfettiCannon(int counter, std::shared_ptr<const ConfettiConfig> config,
                               std::shared_ptr<ConfettiRandom> random)
    : counter_(counter), config_(std::move(config)), random_(std::move(random)) {}

void ConfettiCannon::setCounter(int value) {
    // Setting the same value again fires nothing; any different value fires, including a lower
    // one.
    if (value == counter_) return;
    counter_ = value;
    counterChanged();
}

void ConfettiCannon::appear() {
    firtAppear_ = true;
}

void ConfettiCannon::counterChanged() {
    // Changes made before appear() are stored but fire nothing, then or later.
    if (!firtAppear_) return;
    std::weak_ptr<ConfettiCannon> weak = weak_from_this();
    const int n = std::max(0, config_->repetitions());
    // The bound is inclusive, as repetitions come on top of the first burst: 2 repetitions at an
    // interval of 1 give bursts after 0, 1 and 2 seconds. A negative number counts as 0.
    for (int i = 0; i <= n; ++i)
        foundation::RunLoop::main().postAfter(config_->repetitionInterval() * i, [weak] {
            if (auto self = weak.lock()) self->appendBurst();
        });
}

void ConfettiCannon::appendBurst() {
    // The running number becomes the burst's index, which view() uses as its identity, so it must
    // not be reused after bursts are removed.
    bursts_.emplace_back(animateCount_++, config_, *random_);
    // The burst is on show at once: it appears now and arms its end.
    if (bursts_.back().appear(foundation::Date::now(), *random_)) {
        std::weak_ptr<ConfettiCannon> weak = weak_from_this();
        foundation::RunLoop::main().postAfter(
            config_->explosionAnimationDuration() + config_->rainAnimationDuration(), [weak] {
                if (auto self = weak.lock()) self->burstEnded();
            });
    }
}

void ConfettiCannon::burstEnded() {
    // Every burst lasts as long, so the one ending is the oldest on show.
    if (finishedAnimationCouter_ >= animateCount_) return;
    ++finishedAnimationCouter_;
    if (!bursts_.empty()) bursts_.pop_front();
}

declarative::AnyView ConfettiCannon::view() const {
    // One time is taken for all bursts, so they are drawn at the same instant.
    const auto now = foundation::Date::now();
    std::vector<declarative::AnyView> views;
    for (const auto& burst : bursts_)
        views.push_back(burst.viewAt(now).id(std::to_string(burst.index())));
    return declarative::ZStack(std::move(views))
        .frame(declarative::FlexibleFrame{.minWidth = 0,
                                          .maxWidth = declarative::infinity,
                                          .minHeight = 0,
                                          .maxHeight = declarative::infinity});
}
