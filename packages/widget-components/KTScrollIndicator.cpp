/*
 * Turns scroll measurements into a fraction, an offset and an opacity, and draws the track and
 * thumb from such values. Scrolling and the start of a drag write through the caller's bindings,
 * while the end of a drag or of its momentum only starts a fade. The opacity is kept twice: the
 * binding holds the target, and an animated value holds what is drawn.
 */
#include "packages/widget-components/KTScrollIndicator.hpp"

#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"

using namespace declarative;

namespace {

double fraction(double numerator, double denominator) {
    // Content no taller than the view has nothing to scroll: the thumb stays at the top.
    if (!(denominator > 0)) return 0;
    return numerator / denominator;
}

} // namespace

// With no insets, content 1000 high in a view of 600 at offset 100 gives 100 / 400 = 0.25, which
// puts the thumb 0.25 * 185 = 46.25 below the track's top.
double KTScrollIndicator::scrollingPercent(const ScrollMetrics& m) {
    return fraction(m.contentOffsetY + m.contentInsetTop + m.adjustedInsetTop,
                    m.contentHeight - m.boundsHeight + m.contentInsetTop + m.contentInsetBottom +
                        m.adjustedInsetTop + m.adjustedInsetBottom);
}

double KTScrollIndicator::draggingPercent(const ScrollMetrics& m) {
    return fraction(m.contentOffsetY + m.contentInsetTop,
                    m.contentHeight - m.boundsHeight + m.contentInsetTop + m.contentInsetBottom);
}

void KTScrollIndicator::scrollViewDidScroll(const ScrollMetrics& m) {
    scrollPercent_.set(scrollingPercent(m));
    scrollOffsetY_.set(m.contentOffsetY + m.adjustedInsetTop);
}

void KTScrollIndicator::scrollViewWillBeginDragging(const ScrollMetrics& m) {
    scrollPercent_.set(draggingPercent(m));
    shown_.set(1);
    opacity_.set(1);
    // From here on KTUIScrollView's updates return early, so the content is not swapped under the
    // finger.
    forceUpdateContent_.set(false);
}

void KTScrollIndicator::scrollViewDidEndDragging(bool willDecelerate) {
    // With momentum to come the indicator stays fully shown, and scrollViewDidEndDecelerating
    // starts the fade.
    if (willDecelerate)
        animateOpacity(1, 0);
    else
        animateOpacity(0, 0.6);
}

void KTScrollIndicator::scrollViewDidEndDecelerating() {
    animateOpacity(0, 1.6);
}

void KTScrollIndicator::animateOpacity(double to, double delay) {
    shown_.animate(to, declarative::Animation::easeInOut(0.2).delayed(delay));
    // The binding takes the target at once, even while the delay runs, so it can read 0 with the
    // indicator still visible.
    opacity_.set(to);
}

double KTScrollIndicator::presentedOpacity(foundation::Date now) const {
    return shown_.presented(now);
}

AnyView KTScrollIndicator::indicatorView(double percent, double opacity, graphics::Color trackColor,
                                         graphics::Color thumbColor, double offsetX, double offsetY) {
    Shape rounded = Shape::roundedRectangle(trackWidth / 2, RoundedCornerStyle::continuous);
    AnyView track = ColorView(trackColor).frame(trackWidth, trackHeight).clipShape(rounded);
    AnyView thumb = ColorView(thumbColor)
                        .frame(trackWidth - thumbPadding, thumbHeight)
                        .clipShape(rounded)
                        .padding(thumbPadding)
                        .offset(0, thumbOffset(percent));
    // The clip cuts a thumb that a bounce pushes out: at 1.1 its top lies at 203.5, past the
    // 200-point track.
    return ZStack(Alignment::top(), {track, thumb})
        .frame(trackWidth, trackHeight)
        .clipShape(rounded)
        .padding(padding)
        .opacity(opacity)
        .offset(offsetX, offsetY)
        .accessibilityIdentifier("KTScrollIndicator");
}
