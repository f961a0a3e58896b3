#pragma once
// The walkthrough: a full-size overlay paging through short explanations (title, description,
// a silent looping clip or an image) with a page indicator and a skip button that reads "Done" on
// the last page and "Close" when there is only one. The caller fills the page lists, calls
// updateDefaultUI, sets the skip text and calls show; the view tells its delegate (held until
// then) once it has faded out and left its host.
//
// Page lists may be shorter than `titles`: a missing description or clip name counts as "".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/walkthrough/KTWalkThroughDelegate.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

class KTWalkThroughView : public ui::View,
                          public ui::CollectionViewDataSource,
                          public ui::CollectionViewDelegate {
  public:
    static std::shared_ptr<KTWalkThroughView> make(ui::Rect frame = {});
    explicit KTWalkThroughView(ui::Rect frame);

    std::shared_ptr<KTWalkThroughDelegate> delegate;
    std::optional<std::string> headerTitle;
    std::optional<std::vector<std::string>> titles;
    std::optional<std::vector<std::string>> descriptions;
    std::optional<std::vector<std::string>> videos;
    std::string skipBtnText;
    double padding = 0;

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::StackView>& btnsStackView() const { return btnsStackView_; }
    const std::shared_ptr<KT3DTouchButton>& skipBtn() const { return skipBtn_; }
    // The pager's top against the header (30, or 0 under an empty header), once shown.
    const std::shared_ptr<ui::LayoutConstraint>& pagerTopConstraint() const { return pagerTop_; }
    // The container's top and bottom against the safe area, once shown.
    double containerTopInset() const { return containerTop_; }
    double containerBottomInset() const { return containerBottom_; }

    virtual void setupViews();
    virtual void updateDefaultUI();
    // Lays the view over `host` and fades the host in; the layout follows `presenter`'s size classes.
    void show(ui::ViewController& presenter, ui::View& host);
    void skipIntroduction();
    void nextPage();
    void previousPage();

    void layoutSubviews() override;

    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override {
        return ui::CollectionViewDelegate::answeredBy<KTWalkThroughView>().contains(op);
    }
    bool respondsTo(ui::ScrollViewDelegate::Op op) const override {
        return op == ui::ScrollViewDelegate::Op::didScroll ||
               op == ui::ScrollViewDelegate::Op::didEndDecelerating;
    }
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override;
    ui::Size sizeForItem(ui::CollectionView& view, ui::IndexPath path) override;
    double minimumLineSpacing(ui::CollectionView&, int) override { return padding; }
    double minimumInteritemSpacing(ui::CollectionView&, int) override { return padding; }
    void willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath path) override;
    void didEndDisplayingCell(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  private:
    std::size_t pageCount() const { return titles ? titles->size() : 0; }
    // The entry of a list for a page; "" past its end.
    static std::string entry(const std::optional<std::vector<std::string>>& list, std::size_t index);
    void scrollToPage(int page);

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::Label> headerLabel_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ui::StackView> btnsStackView_;
    std::shared_ptr<KT3DTouchButton> skipBtn_;
    std::shared_ptr<ui::LayoutConstraint> pagerTop_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> shownConstraints_;
    double containerTop_ = 0, containerBottom_ = 0;
    bool dismissing_ = false;
};
