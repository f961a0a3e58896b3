#pragma once
// Scroll views: content offset, insets, paging, deceleration on the run-loop clock, pull to
// refresh and the delegate callbacks of scrolling.
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/PanGestureRecognizer.hpp"
#include "platform/ui/RefreshControl.hpp"
#include "platform/ui/ScrollViewDelegate.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class ScrollView : public View {
  public:
    ScrollView();
    explicit ScrollView(Rect frame);
    ~ScrollView() override;

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets e);
    // The content inset plus the safe area (automatic adjustment).
    EdgeInsets adjustedContentInset() const;
    enum class ContentInsetAdjustmentBehavior { automatic, scrollableAxes, never, always };
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior b) { adjustment_ = b; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e) { scrollEnabled_ = e; }
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool p) { paging_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return bounceVertical_; }
    void setAlwaysBounceVertical(bool b) { bounceVertical_ = b; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
    bool isDragging() const { return dragging_; }
    bool isTracking() const { return dragging_; }
    bool isDecelerating() const { return decelerationTimer_ != 0; }
    // Of the speed left after each millisecond of deceleration.
    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r) { decelerationRate_ = std::clamp(r, 0.5, 0.9999); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { scrollDelegate_ = std::move(d); }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }
    std::shared_ptr<RefreshControl> refreshControl() const { return refresh_; }
    void setRefreshControl(std::shared_ptr<RefreshControl> r);
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const { return pan_; }
    // The offsets the content may rest at.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    void scrollRectToVisible(Rect rect, bool animated);
    // The status-bar tap.
    void scrollToTop();
    // A wheel turn or a touchpad's scroll: the content moves by `delta` (points, positive up or
    // left), kept within its ends, with the indicators showing.
    void scrollByWheel(Point delta);
    // The indicators show for a moment (after each wheel turn).
    void flashScrollIndicators();
    bool isShowingScrollIndicators() const { return indicatorsShown_; }
    // Where the indicators lie, in this view's bounds (none for an axis that does not scroll or
    // does not show its indicator).
    struct Indicators {
        std::optional<Rect> vertical, horizontal;
    };
    Indicators scrollIndicatorFrames() const;

    void layoutSubviews() override;

  protected:
    // Hook for tables and collections to place their cells after the offset moved.
    virtual void contentOffsetDidChange() {}
    void notifyDidScroll();
    virtual void handlePan(PanGestureRecognizer& pan);
    // The directions a drag scrolls in (PanGestureRecognizer::Axis): those the content can move
    // along; both when it can move along neither.
    virtual unsigned panAxes() const;

  private:
    void decelerate(Point target, double rate);
    void stepDeceleration();
    void stopDecelerating();
    Size contentSize_;
    EdgeInsets contentInset_;
    ContentInsetAdjustmentBehavior adjustment_ = ContentInsetAdjustmentBehavior::automatic;
    bool scrollEnabled_ = true, paging_ = false, bounces_ = true, bounceVertical_ = false;
    bool showsVertical_ = true, showsHorizontal_ = true, dragging_ = false;
    Point panStartOffset_;
    double decelerationRate_ = decelerationRateNormal;
    foundation::TimerId decelerationTimer_ = 0;
    foundation::TimerId indicatorTimer_ = 0;
    bool indicatorsShown_ = false;
    Point decelerationStart_, decelerationTarget_;
    double decelerationBegan_ = 0, decelerationPerSecond_ = 0;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    std::shared_ptr<RefreshControl> refresh_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

} // namespace ui
