/*
 * Scrolling moves the origin of the view's bounds, which is the content offset itself. Drags,
 * wheel turns, calls from code and the deceleration timer all work out an offset, set the bounds
 * and then call notifyDidScroll. When a drag ends, a target is chosen that the delegate may
 * change, and a repeating timer eases the offset toward it. The lowest and highest offsets are
 * computed from content size, insets and bounds at each use, so a change to those takes effect at
 * the next step.
 */
#include "platform/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Date.hpp"

namespace ui {

// The recognizer is only made here. Its callback needs a weak pointer to this view, which takes a
// shared owner that does not exist yet, so layoutSubviews attaches it.
ScrollView::ScrollView() {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->setCancelsTouchesInView(true);
}

ScrollView::ScrollView(Rect frame) : ScrollView() {
    setFrame(frame);
}

// The callbacks hold weak pointers and would do nothing by now, but the repeating timer would go
// on firing in the run loop if it were not cancelled.
ScrollView::~ScrollView() {
    if (decelerationTimer_) foundation::RunLoop::main().cancel(decelerationTimer_);
    if (indicatorTimer_) foundation::RunLoop::main().cancel(indicatorTimer_);
}

// The offset stays where it is, even when the new content is too short for it; a running
// deceleration clamps its target again at its next step.
void ScrollView::setContentSize(Size s) {
    contentSize_ = s;
    setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets e) {
    contentInset_ = e;
    setNeedsLayout();
}

// Automatic and scrollableAxes act alike and add the safe area at top and bottom only; always adds
// the sides too. An inset of 10 under a safe top of 47 gives 57.
EdgeInsets ScrollView::adjustedContentInset() const {
    if (adjustment_ == ContentInsetAdjustmentBehavior::never) return contentInset_;
    EdgeInsets safe = safeAreaInsets();
    EdgeInsets out = contentInset_;
    out.top += safe.top;
    out.bottom += safe.bottom;
    if (adjustment_ == ContentInsetAdjustmentBehavior::always) {
        out.left += safe.left;
        out.right += safe.right;
    }
    return out;
}

// An inset makes the lowest offset negative: with 50 at the top, content rests at y = -50, so its
// start lies below the inset.
Point ScrollView::minimumContentOffset() const {
    EdgeInsets a = adjustedContentInset();
    return {-a.left, -a.top};
}

// Content 2000 high with a bottom inset of 34 in bounds 800 high ends at 1234. Content that fits
// would end below the minimum, so it is raised to it; std::clamp elsewhere relies on max never
// being less than min.
Point ScrollView::maximumContentOffset() const {
    EdgeInsets a = adjustedContentInset();
    Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + a.right - bounds().width()),
            std::max(min.y, contentSize_.height + a.bottom - bounds().height())};
}

// The subclass hook runs first, so the delegate is called after cells have been placed for the new
// offset.
void ScrollView::notifyDidScroll() {
    contentOffsetDidChange();
    if (auto d = scrollDelegate(); d && d->respondsTo(ScrollViewDelegate::Op::didScroll))
        d->scrollViewDidScroll(*this);
}

// The offset is taken as given, past the ends too; callers that need it in range clamp it first.
// Asking for the current offset stops a fling but brings no callback, not even the end of an
// animation.
void ScrollView::setContentOffset(Point offset, bool animated) {
    // Code that places the content takes over from a fling.
    stopDecelerating();
    Rect b = bounds();
    if (b.origin == offset) return;
    if (animated) {
        std::weak_ptr<View> weak = weakSelf();
        View::animate(
            0.3,
            [&] {
                setBounds(Rect{offset, b.size});
            },
            [weak](bool) {
                // The view may be gone by the time the animation finishes.
                auto self = std::static_pointer_cast<ScrollView>(weak.lock());
                if (!self) return;
                if (auto d = self->scrollDelegate();
                    d && d->respondsTo(ScrollViewDelegate::Op::didEndScrollingAnimation))
                    d->scrollViewDidEndScrollingAnimation(*self);
            });
    } else {
        setBounds(Rect{offset, b.size});
    }
    // Called once per move, animated or not; the steps of the animation are not reported from
    // here.
    notifyDidScroll();
}

// Vertical bouncing is switched on so that content too short to scroll can still be pulled.
// Removing the control later leaves it on.
void ScrollView::setRefreshControl(std::shared_ptr<RefreshControl> r) {
    if (refresh_) refresh_->removeFromSuperview();
    refresh_ = std::move(r);
    if (refresh_) {
        addSubview(refresh_);
        bounceVertical_ = true;
    }
}

// Moves no further than needed: with y 100 to 500 in view, a rect from 480 to 560 gives 560 - 400
// = 160. A rect that starts before the visible part is aligned by its start, even if it is larger
// than the view.
void ScrollView::scrollRectToVisible(Rect r, bool animated) {
    Rect b = bounds();
    Point o = b.origin;
    if (r.minY() < b.minY())
        o.y = r.minY();
    else if (r.maxY() > b.maxY())
        o.y = r.maxY() - b.height();
    if (r.minX() < b.minX())
        o.x = r.minX();
    else if (r.maxX() > b.maxX())
        o.x = r.maxX() - b.width();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    o.x = std::clamp(o.x, min.x, max.x);
    o.y = std::clamp(o.y, min.y, max.y);
    setContentOffset(o, animated);
}

// Without a delegate that answers, the scroll is allowed. The move is not animated, so the offset
// is final when didScrollToTop is sent, which happens even if the content was at the top already.
void ScrollView::scrollToTop() {
    auto d = scrollDelegate();
    if (d && d->respondsTo(ScrollViewDelegate::Op::shouldScrollToTop) &&
        !d->scrollViewShouldScrollToTop(*this))
        return;
    setContentOffset(Point{contentOffset().x, minimumContentOffset().y}, false);
    if (d && d->respondsTo(ScrollViewDelegate::Op::didScrollToTop)) d->scrollViewDidScrollToTop(*this);
}

void ScrollView::scrollByWheel(Point delta) {
    if (!scrollEnabled_) return;
    stopDecelerating();
    const Point min = minimumContentOffset(), max = maximumContentOffset(), o = contentOffset();
    // From where the content rests: a wheel does not pull past the ends.
    const Point target{std::clamp(o.x + delta.x, min.x, max.x), std::clamp(o.y + delta.y, min.y, max.y)};
    // Comes before the early return, so a wheel turn at an end still shows the indicators.
    flashScrollIndicators();
    if (target == o) return;
    setBounds(Rect{target, bounds().size});
    notifyDidScroll();
}

void ScrollView::flashScrollIndicators() {
    auto& loop = foundation::RunLoop::main();
    // Each call restarts the wait, so a run of wheel turns keeps the indicators up until 0.8
    // seconds after the last one.
    if (indicatorTimer_) loop.cancel(indicatorTimer_);
    indicatorsShown_ = true;
    setNeedsDisplay();
    std::weak_ptr<View> weak = weakSelf();
    indicatorTimer_ = loop.postAfter(0.8, [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) {
            // Zero means no timer; the id of one that has fired must not be cancelled later.
            self->indicatorTimer_ = 0;
            self->indicatorsShown_ = false;
            self->setNeedsDisplay();
        }
    });
}

// The frames are in bounds coordinates, which move with the offset, hence b.minX() and b.minY() in
// each place.
ScrollView::Indicators ScrollView::scrollIndicatorFrames() const {
    Indicators out;
    if (!indicatorsShown_) return out;
    constexpr double thickness = 3, inset = 3, shortest = 36;
    const Rect b = bounds();
    const EdgeInsets a = adjustedContentInset();
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    // Its length is the visible part of the content; its place follows the offset.
    auto bar = [&](double visible, double content, double offset, double lo, double hi) {
        // 700 visible of 2800 gives a bar of 175; of 28000 it would be 17.5 and is raised to 36.
        const double length = std::clamp(visible * visible / std::max(content, visible), shortest, visible);
        // Clamped so that the bar stays at its end while the content is pulled past it. Half way,
        // a bar of 175 in 700 starts at (700 - 175) / 2 = 262.5.
        const double progress = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
        return std::pair{(visible - length) * progress, length};
    };
    if (showsVertical_ && max.y > min.y) {
        const double visible = b.height() - a.top - a.bottom - 2 * inset;
        auto [along, length] = bar(visible, contentSize_.height, b.minY(), min.y, max.y);
        out.vertical =
            Rect{b.maxX() - inset - thickness, b.minY() + a.top + inset + along, thickness, length};
    }
    if (showsHorizontal_ && max.x > min.x) {
        const double visible = b.width() - a.left - a.right - 2 * inset;
        auto [along, length] = bar(visible, contentSize_.width, b.minX(), min.x, max.x);
        out.horizontal = Rect{b.minX() + a.left + inset + along, b.maxY() - a.bottom - inset - thickness,
                              length, thickness};
    }
    return out;
}

void ScrollView::layoutSubviews() {
    // Layout runs many times, so the pan is attached only if it is not there yet; otherwise each
    // pass would add another target.
    if (std::find(gestureRecognizers().begin(), gestureRecognizers().end(), pan_) ==
        gestureRecognizers().end()) {
        // The view owns the recognizer, and the recognizer its callbacks, so a strong pointer in
        // them would keep the view alive for good.
        std::weak_ptr<View> weak = weakSelf();
        pan_->addTarget([weak](GestureRecognizer& g) {
            if (auto self = std::static_pointer_cast<ScrollView>(weak.lock()))
                self->handlePan(static_cast<PanGestureRecognizer&>(g));
        });
        addGestureRecognizer(pan_);
        // A drag across the way the content scrolls is left to the views inside (a swipe over a row).
        pan_->allowedAxes = [weak] {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            return self ? self->panAxes() : 0u;
        };
    }
    // Lies in the 60 points just above the resting top, out of sight until the content is pulled.
    // It depends on the insets, which is why setting them asks for layout.
    if (refresh_) refresh_->setFrame(Rect{0, minimumContentOffset().y - 60, bounds().width(), 60});
}

unsigned ScrollView::panAxes() const {
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    // Vertical bouncing counts as scrolling here, so a pull for refresh is recognized even over
    // content that fits.
    const unsigned axes = (max.x > min.x ? PanGestureRecognizer::horizontal : 0u) |
                          (max.y > min.y || bounceVertical_ ? PanGestureRecognizer::vertical : 0u);
    return axes ? axes : PanGestureRecognizer::horizontal | PanGestureRecognizer::vertical;
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    if (!scrollEnabled_) return;
    auto d = scrollDelegate();
    switch (pan.state()) {
    case GestureState::began:
        // Must come before the offset is read, or the timer would go on moving the content under
        // the finger.
        stopDecelerating();
        dragging_ = true;
        // Each change is worked out from this offset and the whole translation, so the halving
        // past the ends does not build up from step to step.
        panStartOffset_ = contentOffset();
        if (d && d->respondsTo(ScrollViewDelegate::Op::willBeginDragging))
            d->scrollViewWillBeginDragging(*this);
        // The distance the finger covered before the drag was recognized is applied at once.
        [[fallthrough]];
    case GestureState::changed: {
        Point t = pan.translation(nullptr);
        Point min = minimumContentOffset(), max = maximumContentOffset();
        bool horizontal = max.x > min.x, vertical = max.y > min.y || bounceVertical_;
        Point o{horizontal ? panStartOffset_.x - t.x : contentOffset().x,
                vertical ? panStartOffset_.y - t.y : contentOffset().y};
        // Past the ends the content follows at half speed (or not at all without bounces).
        auto rubber = [&](double v, double lo, double hi) {
            // With the end at 0, a finger that asks for -80 gets -40.
            if (v < lo) return bounces_ ? lo - (lo - v) / 2 : lo;
            if (v > hi) return bounces_ ? hi + (v - hi) / 2 : hi;
            return v;
        };
        o.x = rubber(o.x, min.x, max.x);
        o.y = rubber(o.y, min.y, max.y);
        Rect b = bounds();
        setBounds(Rect{o, b.size});
        notifyDidScroll();
        break;
    }
    case GestureState::ended:
    case GestureState::cancelled: {
        dragging_ = false;
        Point min = minimumContentOffset(), max = maximumContentOffset();
        Point o = contentOffset();
        // Read before the content is brought back. At half speed, going more than 60 past the top
        // takes a pull of over 120 points.
        bool pulled = refresh_ && !refresh_->isRefreshing() && o.y < min.y - 60;
        // The content moves against the finger; only along the axes that scroll.
        Point velocity = pan.velocity(nullptr);
        // Unlike during the drag, bouncing does not count, so short content that was pulled gets
        // no speed and returns at once.
        bool horizontal = max.x > min.x, vertical = max.y > min.y;
        Point speed{horizontal ? -velocity.x : 0, vertical ? -velocity.y : 0};
        constexpr double flick = 50; // points per second below which a release is a stop
        Point target = o;
        double rate = decelerationRate_;
        if (paging_) {
            // A flick turns to the next page in its direction; a slow release to the nearest one.
            auto page = [&](double v, double size, double speedAlong, double lo, double hi) {
                // For pages 320 wide, an offset of 400 is page 1.25: a flick forward goes to 640,
                // a flick back or a slow release to 320.
                if (size <= 0 || hi <= lo) return std::clamp(v, lo, hi);
                double p = v / size;
                double snapped = speedAlong > flick    ? std::ceil(p)
                                 : speedAlong < -flick ? std::floor(p)
                                                       : std::round(p);
                return std::clamp(snapped * size, lo, hi);
            };
            target = Point{page(o.x, bounds().width(), speed.x, min.x, max.x),
                           page(o.y, bounds().height(), speed.y, min.y, max.y)};
            rate = decelerationRateFast;
        } else {
            // Where the speed runs out: v · r / (1 − r) per millisecond.
            double reach = decelerationRate_ / (1 - decelerationRate_) / 1000;
            if (std::abs(speed.x) >= flick) target.x += speed.x * reach;
            if (std::abs(speed.y) >= flick) target.y += speed.y * reach;
        }
        target = Point{std::clamp(target.x, min.x, max.x), std::clamp(target.y, min.y, max.y)};
        // The delegate gets the finger's velocity, opposite in sign to speed, and may change the
        // target in place. A changed target is glided to if the release was a flick or paging is
        // on, else jumped to.
        if (d && d->respondsTo(ScrollViewDelegate::Op::willEndDragging))
            d->scrollViewWillEndDragging(*this, velocity, target);
        // With paging a slow release also glides, as it usually stops between pages.
        bool moving = std::abs(speed.x) >= flick || std::abs(speed.y) >= flick || paging_;
        bool willDecelerate = moving && !(target == o);
        if (d && d->respondsTo(ScrollViewDelegate::Op::didEndDragging))
            d->scrollViewDidEndDragging(*this, willDecelerate);
        if (willDecelerate) {
            decelerate(target, rate);
        } else if (!(target == o)) {
            // Released past an end without speed: back inside at once.
            setBounds(Rect{target, bounds().size});
            notifyDidScroll();
        }
        if (pulled) {
            refresh_->beginRefreshing();
            refresh_->sendActions(valueChanged);
        }
        break;
    }
    default:
        break;
    }
}

// The rate per millisecond becomes a decay per second: 0.998 gives about 2.0 and 0.99 about 10, so
// paging settles some five times faster.
void ScrollView::decelerate(Point target, double rate) {
    // Only one timer id is kept, so an earlier timer has to go before it is overwritten.
    stopDecelerating();
    decelerationStart_ = contentOffset();
    decelerationTarget_ = target;
    decelerationBegan_ = foundation::Date::now().timeIntervalSinceReferenceDate;
    decelerationPerSecond_ = -1000 * std::log(rate); // the speed falls as e^(-k t)
    std::weak_ptr<View> weak = weakSelf();
    decelerationTimer_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 60, [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->stepDeceleration();
    });
}

void ScrollView::stepDeceleration() {
    // The content may have shrunk meanwhile.
    Point min = minimumContentOffset(), max = maximumContentOffset();
    decelerationTarget_ = Point{std::clamp(decelerationTarget_.x, min.x, max.x),
                                std::clamp(decelerationTarget_.y, min.y, max.y)};
    double t = foundation::Date::now().timeIntervalSinceReferenceDate - decelerationBegan_;
    // The share of the way still to go, from 1 down toward 0. It comes from the clock and not from
    // a count of ticks, so late ticks do not stretch the glide. From 0 to 499 at the normal rate,
    // half a second leaves about 0.37, an offset near 316.
    double left = std::exp(-decelerationPerSecond_ * std::max(0.0, t));
    Point o{decelerationTarget_.x - (decelerationTarget_.x - decelerationStart_.x) * left,
            decelerationTarget_.y - (decelerationTarget_.y - decelerationStart_.y) * left};
    // Settles once less than half a point is left.
    bool settled = std::abs(decelerationTarget_.x - o.x) < 0.5 && std::abs(decelerationTarget_.y - o.y) < 0.5;
    // The curve never quite reaches its target, so the last step lands on it exactly. The timer is
    // cleared before the callbacks, which therefore see isDecelerating() as false and may start
    // another scroll.
    if (settled) {
        o = decelerationTarget_;
        foundation::RunLoop::main().cancel(decelerationTimer_);
        decelerationTimer_ = 0;
    }
    setBounds(Rect{o, bounds().size});
    notifyDidScroll();
    if (!settled) return;
    if (auto d = scrollDelegate(); d && d->respondsTo(ScrollViewDelegate::Op::didEndDecelerating))
        d->scrollViewDidEndDecelerating(*this);
}

// A fling stopped here does not send didEndDecelerating; that comes only when stepDeceleration
// settles.
void ScrollView::stopDecelerating() {
    if (!decelerationTimer_) return;
    foundation::RunLoop::main().cancel(decelerationTimer_);
    decelerationTimer_ = 0;
}

} // namespace ui
