#pragma once
// A slim scroll indicator (a 4 × 100 point rounded track with a thumb) that list screens put beside
// their scroll view in place of the platform's. The host attaches it once, calls scrollViewDidScroll
// from its scroll-view delegate and fades it in while dragging and out afterwards (when autoHide).
//
// Made with make(): its construction adds the thumb, which needs the shared owner.
#include <memory>

#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/View.hpp"

class KTWatchScrollIndicator : public ui::View {
  public:
    static std::shared_ptr<KTWatchScrollIndicator> make();

    const std::shared_ptr<ui::LayoutConstraint>& indicatorYConstraint() const {
        return indicatorYConstraint_;
    }
    const std::shared_ptr<ui::LayoutConstraint>& indicatorStdHeightConstraint() const {
        return indicatorStdHeightConstraint_;
    }
    const std::shared_ptr<ui::LayoutConstraint>& indicatorNoScrollHeightConstraint() const {
        return indicatorNoScrollHeightConstraint_;
    }
    double indicatorContainerViewHeight() const { return indicatorContainerViewHeight_; }
    double indicatorContainerViewWidth() const { return indicatorContainerViewWidth_; }
    double minIndicatorHeight() const { return minIndicatorHeight_; }
    // The thumb.
    const std::shared_ptr<ui::View>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<ui::ScrollView>& currentScrollView() const { return currentScrollView_; }
    bool autoHide() const { return autoHide_; }
    void setAutoHide(bool a) { autoHide_ = a; }
    // The last scroll progress: 0 at the top, 1 at the bottom, beyond while over-scrolling.
    double contentOffset() const { return contentOffset_; }

    // Track and thumb with their constraints (run once at creation).
    virtual void setupViews();
    // Follows `scrollView`: joins `container` at the scroll view's top inset + topOffset, rightMargin
    // inside the container's safe area, and turns the scroll view's own indicator off.
    virtual void attach(std::shared_ptr<ui::ScrollView> scrollView, ui::View& container, double topOffset,
                        double rightMargin);
    // Reads the progress from the attached scroll view and moves the thumb.
    virtual void scrollViewDidScroll();

    // The progress of a scroll view; 0 when its content and insets just fill it.
    static double progress(const ui::ScrollView& scrollView);

  protected:
    KTWatchScrollIndicator() = default;

  private:
    void updateThumb();

    std::shared_ptr<ui::LayoutConstraint> indicatorYConstraint_;
    std::shared_ptr<ui::LayoutConstraint> indicatorStdHeightConstraint_;
    std::shared_ptr<ui::LayoutConstraint> indicatorNoScrollHeightConstraint_;
    double indicatorContainerViewHeight_ = 100;
    double indicatorContainerViewWidth_ = 4;
    double minIndicatorHeight_ = 20;
    std::shared_ptr<ui::View> indicatorView_;
    std::shared_ptr<ui::ScrollView> currentScrollView_;
    bool autoHide_ = true;
    double contentOffset_ = 0;
};
