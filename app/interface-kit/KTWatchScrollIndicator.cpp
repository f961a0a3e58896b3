/*
 * Turns a scroll view's position into the place and length of a small thumb inside a fixed track.
 * Creation builds track and thumb, attach ties them to a scroll view and its container, and from
 * then on a call of scrollViewDidScroll reads the progress and writes two constraint constants,
 * the thumb's height and its top. Nothing here observes the scroll view, so the thumb follows it
 * only through that call.
 */
#include "app/interface-kit/KTWatchScrollIndicator.hpp"

#include <algorithm>
#include <cmath>

std::shared_ptr<KTWatchScrollIndicator> KTWatchScrollIndicator::make() {
    std::shared_ptr<KTWatchScrollIndicator> indicator(new KTWatchScrollIndicator());
    indicator->setupViews();
    return indicator;
}

void KTWatchScrollIndicator::setupViews() {
    const double radius = indicatorContainerViewWidth_ / 2;
    const graphics::Color nearBlack = graphics::Color::hsb(0, 0, 0.025);
    layer().setCornerRadius(radius);
    // Clipping cuts off the part of the thumb that over-scrolling pushes past an end of the track.
    setClipsToBounds(true);
    setBackgroundColor(nearBlack.withAlphaComponent(0.1));
    setAlpha(0);

    indicatorView_ = ui::make<ui::View>();
    indicatorView_->layer().setCornerRadius(radius);
    indicatorView_->setClipsToBounds(true);
    indicatorView_->setBackgroundColor(nearBlack.withAlphaComponent(0.5));
    addSubview(indicatorView_);
    indicatorView_->setTranslatesAutoresizingMaskIntoConstraints(false);

    indicatorYConstraint_ = indicatorView_->topAnchor().constraintEqualTo(topAnchor(), 0);
    indicatorStdHeightConstraint_ =
        indicatorView_->heightAnchor().constraintEqualToConstant(minIndicatorHeight_);
    indicatorNoScrollHeightConstraint_ = indicatorView_->heightAnchor().constraintEqualTo(heightAnchor());
    for (const auto& c :
         {indicatorView_->widthAnchor().constraintEqualToConstant(indicatorContainerViewWidth_),
          indicatorView_->centerXAnchor().constraintEqualTo(centerXAnchor()), indicatorYConstraint_,
          indicatorStdHeightConstraint_, indicatorNoScrollHeightConstraint_})
        addConstraint(c);
    // The two height constraints cannot hold together (20 against the track's 100), so just the
    // constant one stays active.
    indicatorNoScrollHeightConstraint_->setActive(false);
    indicatorStdHeightConstraint_->setActive(true);
}

void KTWatchScrollIndicator::attach(std::shared_ptr<ui::ScrollView> scrollView, ui::View& container,
                                    double topOffset, double rightMargin) {
    if (!scrollView) return;
    currentScrollView_ = std::move(scrollView);
    container.addSubview(selfView());
    currentScrollView_->setShowsVerticalScrollIndicator(false);
    setFrame(ui::Rect{0, 0, indicatorContainerViewWidth_, indicatorContainerViewHeight_});
    setTranslatesAutoresizingMaskIntoConstraints(false);
    container.addConstraint(widthAnchor().constraintEqualToConstant(indicatorContainerViewWidth_));
    // The top inset is read once, here: a later change of it does not move the track.
    container.addConstraint(topAnchor().constraintEqualTo(
        container.topAnchor(), currentScrollView_->contentInset().top + topOffset));
    container.addConstraint(heightAnchor().constraintEqualToConstant(indicatorContainerViewHeight_));
    rightAnchor()
        .constraintEqualTo(container.safeAreaLayoutGuide().rightAnchor(), -rightMargin)
        ->setActive(true);
}

double KTWatchScrollIndicator::progress(const ui::ScrollView& scrollView) {
    const ui::EdgeInsets inset = scrollView.contentInset();
    const double scrollable =
        scrollView.contentSize().height - scrollView.bounds().height() + inset.top + inset.bottom;
    // Content that just fills the view has nowhere to go: it stays at the top.
    if (scrollable == 0) return 0;
    // Adding the top inset makes the resting position at the top 0, since the offset there is
    // −inset.top.
    return (scrollView.contentOffset().y + inset.top) / scrollable;
}

void KTWatchScrollIndicator::scrollViewDidScroll() {
    if (!currentScrollView_) return;
    contentOffset_ = progress(*currentScrollView_);
    updateThumb();
}

void KTWatchScrollIndicator::updateThumb() {
    indicatorNoScrollHeightConstraint_->setActive(false);
    indicatorStdHeightConstraint_->setActive(true);
    const ui::ScrollView& sv = *currentScrollView_;
    const ui::EdgeInsets inset = sv.contentInset();
    const double total = sv.contentSize().height + inset.top + inset.bottom;
    const double visible = total > 0 ? sv.frame().height() / total : 1;
    const double H = indicatorContainerViewHeight_, m = minIndicatorHeight_, p = contentOffset_;
    // From a visible share of 0.8 up the thumb's length is in proportion to it, below that the
    // minimum: 90 visible of 100 gives 90, 120 of 480 is 0.25 and gives 20.
    const double t = visible >= 0.8 ? std::min(visible, 1.0) * H : m;
    indicatorStdHeightConstraint_->setConstant(t);
    // The thumb travels over the space it leaves free: t 20 and p 0.5 give y 40. A thumb as long
    // as the track leaves none, so y then grows with the square root of the progress: p 0.25 gives
    // 0.25 + 5 = 5.25.
    double y = 0;
    if (H - t != 0)
        y = (H - t) * p;
    else if (p > 0)
        y = p + std::sqrt(H * p);
    else if (p < 0)
        y = p - std::sqrt(H * -p);
    // Half a minimum thumb may pass either end: for t 20 the range is −10 to 90, which leaves 10
    // points in sight.
    indicatorYConstraint_->setConstant(std::clamp(y, -m / 2, H - t + m / 2));
}
