/*
 * Builds, places and animates the white layers of one loading style, chosen by loadingStyle_ in
 * each switch. setupLoading creates the layers once and layoutLoading gives them their resting
 * places; startLoading then adds repeating animations computed from the size at that moment.
 * stopLoading fades the view out and only afterwards strips the animations, since the repeating
 * ones would not end by themselves.
 */
#include "app/interface-kit/KTLoadingView.hpp"

#include <array>
#include <cmath>

#include "platform/ui/Animation.hpp"
#include "platform/ui/AnimationGroup.hpp"
#include "platform/ui/BasicAnimation.hpp"
#include "platform/ui/KeyframeAnimation.hpp"

namespace {

// The order must match the LoadingStyle enumerators, because both conversions below use the
// position as the enum's value.
constexpr std::array<std::string_view, 5> kRawValues = {"submit", "walk", "bouncy", "zhihu", "other"};
const graphics::Color kWhite{1, 1, 1, 1};

ui::BasicAnimation basic(std::string keyPath, std::optional<double> from, double to, double duration) {
    ui::BasicAnimation a;
    a.keyPath = std::move(keyPath);
    a.fromValue = from;
    a.toValue = to;
    a.duration = duration;
    return a;
}

ui::BasicAnimation forever(ui::BasicAnimation a) {
    // HUGE_VAL is infinity for a double, so the animation repeats without end.
    a.repeatCount = HUGE_VAL;
    return a;
}

// Fill mode forwards, kept after its end.
ui::BasicAnimation held(ui::BasicAnimation a) {
    a.removedOnCompletion = false;
    return a;
}

// The oval is taken from the dot's bounds, so its frame has to be set first.
void whiteDot(ui::ShapeLayer& dot) {
    dot.setFillColor(kWhite);
    dot.setStrokeColor(kWhite);
    dot.setPath(graphics::Path::oval(dot.bounds()));
}

} // namespace

std::optional<LoadingStyle> loadingStyleFromRawValue(std::string_view value) {
    for (std::size_t i = 0; i < kRawValues.size(); ++i)
        if (kRawValues[i] == value) return static_cast<LoadingStyle>(i);
    return std::nullopt;
}

std::string_view rawValue(LoadingStyle style) {
    return kRawValues[static_cast<std::size_t>(style)];
}

// The width is frozen at its present value and the height tied to it, so the view needs its final
// width before setupLoading runs.
void KTLoadingView::setupConstraints() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({heightAnchor().constraintEqualTo(widthAnchor(), 1, 0),
                                    widthAnchor().constraintEqualToConstant(bounds().width())});
}

// Run it once: a second call would activate another pair of constraints and, for walk, append four
// more dots.
void KTLoadingView::setupLoading() {
    setupConstraints();
    switch (loadingStyle_) {
    case LoadingStyle::submit:
    case LoadingStyle::zhihu:
        cycleLayer_->setLineCap(graphics::LineCap::round);
        cycleLayer_->setLineWidth(1);
        cycleLayer_->setFillColor(graphics::Color{0, 0, 0, 0});
        cycleLayer_->setStrokeColor(kWhite);
        // With its stroke ending at 0 the circle shows nothing until an animation moves the end.
        cycleLayer_->setStrokeEnd(0);
        layer().addSublayer(cycleLayer_);
        break;
    case LoadingStyle::walk:
        for (int i = 0; i < walkSpotCount_; ++i) {
            auto dot = std::make_shared<ui::ShapeLayer>();
            dot->setFrame(ui::Rect{0, 0, 1, 1});
            whiteDot(*dot);
            layer().addSublayer(dot);
            walkSpotGroup_.push_back(dot);
        }
        break;
    case LoadingStyle::bouncy:
        // Hidden until startLoading restores the alpha, as the resting dots would otherwise show
        // already.
        setAlpha(0);
        bouncySpotLayer_->setFrame(ui::Rect{0, 0, 1, 1});
        bouncySpotLayer_->setLineCap(graphics::LineCap::round);
        bouncySpotLayer_->setLineWidth(1);
        whiteDot(*bouncySpotLayer_);
        // Only one dot is a real layer; the replicator repeats it, each copy running 0.2 seconds
        // behind the one before and shifted by the transform set in layoutLoading.
        bouncySpotReplicatorLayer_->addSublayer(bouncySpotLayer_);
        bouncySpotReplicatorLayer_->setInstanceCount(bouncySpotCount_);
        bouncySpotReplicatorLayer_->setInstanceDelay(0.2);
        layer().addSublayer(bouncySpotReplicatorLayer_);
        break;
    case LoadingStyle::other:
        break;
    }
    layoutLoading();
}

void KTLoadingView::layoutLoading() {
    const double W = bounds().width(), H = bounds().height();
    switch (loadingStyle_) {
    case LoadingStyle::submit:
    case LoadingStyle::zhihu:
        // Centred on (W / 2, H / 2) with the view's bounds: the same frame in both styles.
        cycleLayer_->setFrame(bounds());
        cycleLayer_->setPath(graphics::Path::oval(bounds()));
        break;
    case LoadingStyle::walk:
        // The half point centres each 1-point dot on its place. A width of 30 puts the four
        // centres at 0, 10, 20 and 30, so the first and last sit on the view's edges.
        for (std::size_t i = 0; i < walkSpotGroup_.size(); ++i)
            walkSpotGroup_[i]->setFrame(
                ui::Rect{W * static_cast<double>(i) / 3 - 0.5, offsetY_ + H / 2 - 0.5, 1, 1});
        break;
    case LoadingStyle::bouncy:
        // The dot's centre comes to offsetY_ + H / 2, the same height startLoading uses as the
        // resting point of the bounce.
        bouncySpotLayer_->setFrame(ui::Rect{0.5, offsetY_ + (H - 1) / 2, 1, 1});
        bouncySpotReplicatorLayer_->setFrame(bounds());
        bouncySpotReplicatorLayer_->setInstanceTransform(graphics::AffineTransform::translation(W / 3, 0));
        break;
    case LoadingStyle::other:
        break;
    }
}

void KTLoadingView::layoutSubviews() {
    ui::View::layoutSubviews();
    layoutLoading();
}

void KTLoadingView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    layoutLoading();
}

void KTLoadingView::startLoading() {
    setAlpha(1);
    const double W = bounds().width(), H = bounds().height();
    switch (loadingStyle_) {
    case LoadingStyle::submit: {
        // Opens a quarter of the circle and holds it there; without the hold the stroke would fall
        // back to its own end of 0 and vanish once the spin begins.
        cycleLayer_->addAnimation(held(basic("strokeEnd", 0, 0.25, 0.25)), "strokeEndAnimation");
        ui::BasicAnimation spin = forever(basic("transform.rotation", 0, 2 * M_PI, 1));
        // The spin waits for the quarter arc to finish opening.
        spin.beginTimeOffset = 0.25;
        cycleLayer_->addAnimation(spin, "rotateAnimation");
        break;
    }
    case LoadingStyle::walk: {
        // The targets below are computed from the dots' frames, so these must match the current
        // size first.
        layoutLoading();
        setAlpha(1);
        graphics::Path arc;
        // A half circle about the row's middle, leading from the first dot's place at the left
        // edge to the last one's at the right edge.
        arc.addArc({W / 2, offsetY_ + H / 2}, W / 2, M_PI, 0, true);
        for (std::size_t i = 0; i < walkSpotGroup_.size(); ++i) {
            auto& dot = *walkSpotGroup_[i];
            if (i == 0) {
                ui::KeyframeAnimation hop("position", arc);
                hop.duration = 1;
                dot.addAnimation(forever(hop), "pathAnimation");
            } else {
                // Each other dot moves one place left while dot 0 crosses to the far end. With a
                // width of 30, they go 10 to 0, 20 to 10 and 30 to 20 as dot 0 goes 0 to 30, so
                // each second ends in the picture it began with and the repeat has no jump.
                dot.addAnimation(forever(basic("position.x", std::nullopt, dot.frame().midX() - W / 3, 1)),
                                 "positionAnimation");
            }
        }
        break;
    }
    case LoadingStyle::bouncy: {
        const double rest = offsetY_ + H / 2, top = offsetY_ + H / 4;
        // Up by a quarter of the height, back down, then a rest: over 1.4 seconds the top comes at
        // about 0.46, the landing at 0.88, and the dot waits out the remainder.
        ui::KeyframeAnimation hop("position.y", {rest, top, rest, rest}, {0, 0.33, 0.63, 1});
        hop.duration = 1.4;
        hop.beginTimeOffset = 0.5;
        bouncySpotLayer_->addAnimation(forever(hop), "positionAnimation");
        break;
    }
    case LoadingStyle::zhihu: {
        // The start runs twice as fast as the end: halfway through they stand at 0 and 0.5, the
        // longest arc, and at 1 the start has caught up and the arc is gone.
        ui::AnimationGroup chase({basic("strokeStart", -1, 1, 1), basic("strokeEnd", 0, 1, 1)}, 1);
        cycleLayer_->addAnimation(forever(chase), "animationGroup");
        cycleLayer_->addAnimation(forever(basic("transform.rotation", 0, 2 * M_PI, 4)), "rotateAnimation");
        break;
    }
    case LoadingStyle::other:
        break;
    }
}

// For every style but other, the completion waits for the fade; for other it is called before this
// method returns.
void KTLoadingView::stopLoading(std::function<void()> completion) {
    std::vector<std::shared_ptr<ui::Layer>> animated;
    double fade = 0, delay = 0;
    switch (loadingStyle_) {
    case LoadingStyle::submit:
        // The arc closes from where it is, then the view fades.
        cycleLayer_->addAnimation(
            held(basic("strokeEnd", cycleLayer_->presentationValue("strokeEnd"), 1, 0.75)),
            "catchStrokeEndAnimation");
        animated = {cycleLayer_};
        // The delay equals the closing time of the arc, so the fade begins when the circle is
        // complete, and the whole ending takes 1.05 seconds.
        fade = 0.3, delay = 0.75;
        break;
    case LoadingStyle::walk:
        animated.assign(walkSpotGroup_.begin(), walkSpotGroup_.end());
        fade = 0.5;
        break;
    case LoadingStyle::bouncy:
        animated = {bouncySpotLayer_};
        fade = 0.5;
        break;
    case LoadingStyle::zhihu:
        animated = {cycleLayer_};
        fade = 0.2;
        break;
    case LoadingStyle::other:
        if (completion) completion();
        return;
    }
    // The fade does not keep the view alive, whereas the completion block holds the layers
    // themselves and can clear them even if the view is gone.
    std::weak_ptr<ui::View> weak = selfView();
    ui::View::animate(
        fade, delay, ui::animationNone,
        [weak] {
            if (auto v = weak.lock()) v->setAlpha(0);
        },
        [animated, completion = std::move(completion)](bool) {
            for (const auto& layer : animated)
                layer->removeAllAnimations();
            if (completion) completion();
        });
}
