#pragma once
// The custom scroll indicator's state, as the scroll view's delegate drives it: the scroll
// fraction, the offset published to the caller and the indicator's opacity, which shows at once
// when a drag begins and fades out (0.2 s, ease in and out) 0.6 s after a drag that ends without
// momentum or 1.6 s after a deceleration ends. As with animated state, the value is set at once
// and what is drawn follows on the clock (`presentedOpacity`), the views built again meanwhile.
#include "platform/declarative/AnimatedValue.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"
#include "platform/foundation/Date.hpp"

struct ScrollMetrics {
    double contentOffsetY = 0;
    double contentInsetTop = 0, contentInsetBottom = 0;
    double adjustedInsetTop = 0, adjustedInsetBottom = 0;
    double contentHeight = 0;
    double boundsHeight = 0;
};

class KTScrollIndicator {
  public:
    // Fixed sizes: a 6 × 200 track, a 15-point thumb, 5 points around the track.
    static constexpr double trackWidth = 6, trackHeight = 200, thumbHeight = 15, thumbPadding = 0,
                            padding = 5;

    KTScrollIndicator(declarative::Binding<double> scrollPercent, declarative::Binding<double> opacity,
                      declarative::Binding<double> scrollOffsetY,
                      declarative::Binding<bool> forceUpdateContent)
        : scrollPercent_(std::move(scrollPercent)), opacity_(std::move(opacity)),
          scrollOffsetY_(std::move(scrollOffsetY)), forceUpdateContent_(std::move(forceUpdateContent)) {}

    // The fraction while scrolling (adjusted insets counted) and when a drag begins (not counted);
    // not clamped (bounces go past 0 and 1); 0 when the content is not taller than the view.
    static double scrollingPercent(const ScrollMetrics& m);
    static double draggingPercent(const ScrollMetrics& m);
    // How far the thumb's top lies below the track's top.
    static double thumbOffset(double percent) {
        return percent * (trackHeight - thumbHeight - 2 * thumbPadding);
    }

    void scrollViewDidScroll(const ScrollMetrics& m);
    void scrollViewWillBeginDragging(const ScrollMetrics& m);
    void scrollViewDidEndDragging(bool willDecelerate);
    void scrollViewDidEndDecelerating();

    // The opacity drawn at `now`.
    double presentedOpacity(foundation::Date now = foundation::Date::now()) const;

    // The indicator: the track with the thumb at the fraction, clipped to the track, padded, at
    // the opacity, offset by (offsetX, offsetY).
    static declarative::AnyView indicatorView(double percent, double opacity, graphics::Color trackColor,
                                              graphics::Color thumbColor, double offsetX, double offsetY);

  private:
    void animateOpacity(double to, double delay);

    declarative::Binding<double> scrollPercent_;
    declarative::Binding<double> opacity_;
    declarative::Binding<double> scrollOffsetY_;
    declarative::Binding<bool> forceUpdateContent_;
    // The opacity drawn: set at once when a drag begins, faded over 0.2 s otherwise.
    declarative::AnimatedValue shown_;
};
