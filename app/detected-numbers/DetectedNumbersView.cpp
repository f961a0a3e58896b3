/*
 * Shows detected amounts as one horizontal strip of cells between two thin lines and reports the
 * one that is tapped. New objects or a new selected id both go through applySnapshot(), which
 * copies the list, sets the collection's selection and reloads. The nested Source answers the
 * collection from that copy, and passes taps to the view, which tells its delegate and then moves
 * the selection.
 */
#include "app/detected-numbers/DetectedNumbersView.hpp"

#include "app/detected-numbers/NumberCell.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/LayoutConstraint.hpp"

// Feeds the strip from the last snapshot and hands picks back to the view (held weakly: the
// view owns the source).
class DetectedNumbersView::Source final : public ui::CollectionViewDataSource,
                                          public ui::CollectionViewDelegate {
  public:
    explicit Source(std::weak_ptr<DetectedNumbersView> view) : view_(std::move(view)) {}

    using ui::CollectionViewDelegate::respondsTo;
    // There is one overload for each protocol's own Op type. The using line above keeps the
    // delegate's inherited overloads visible, which these declarations would otherwise hide.
    bool respondsTo(ui::CollectionViewDataSource::Op op) const override {
        return ui::CollectionViewDataSource::answeredBy<Source>().contains(op);
    }
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override {
        return ui::CollectionViewDelegate::answeredBy<Source>().contains(op);
    }

    // Once the view is gone the strip counts as empty, so a collection that outlives it asks for
    // no cells.
    int numberOfItems(ui::CollectionView&, int) override {
        auto view = view_.lock();
        return view ? static_cast<int>(view->diffableData_.size()) : 0;
    }

    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                        ui::IndexPath path) override {
        auto cell = std::dynamic_pointer_cast<NumberCell>(
            collection.dequeueReusableCell(NumberCell::reuseIdentifier, path));
        auto view = view_.lock();
        // The cell is dequeued before this check, so an index beyond the list still gets a cell,
        // only an unfilled one.
        if (!cell || !view || path.item() >= static_cast<int>(view->diffableData_.size())) return cell;
        const auto& amount = view->diffableData_[static_cast<std::size_t>(path.item())];
        // Cells are reused, so selection, text and colour are set on each pass; anything left out
        // would show the previous amount's state.
        cell->setSelected(view->selectedUUID_ == amount.id());
        cell->numberLbl()->setText(amount.formattedString.value_or(""));
        cell->numberLbl()->setTextColor(ThemeManager::textColor());
        return cell;
    }

    ui::Size sizeForItem(ui::CollectionView& collection, ui::IndexPath path) override {
        auto view = view_.lock();
        // An outdated index takes up no room instead of reading past the end of the list.
        if (!view || path.item() >= static_cast<int>(view->diffableData_.size())) return {0, 0};
        auto size = NumberCell::fittingSize(
            view->diffableData_[static_cast<std::size_t>(path.item())].formattedString.value_or(""));
        // One line of cells: never taller than the strip.
        const double height = collection.bounds().height();
        // A height of 0 means the strip has no size yet, and limiting to it would flatten the
        // cells. Otherwise a cell that wants 44 in a strip of 40 gets 40.
        if (height > 0) size.height = std::min(size.height, height);
        return size;
    }

    ui::EdgeInsets insetForSection(ui::CollectionView& collection, int) override {
        auto view = view_.lock();
        double height = 0;
        if (view && !view->diffableData_.empty())
            height = sizeForItem(collection, ui::IndexPath{0, 0}).height;
        // Centres the row using the first cell's height: a strip of 60 with cells of 40 leaves 10
        // above and below. Before layout the strip is 0 high and the sum would be -20, which the
        // lower bound turns into 0.
        const double vertical = std::max(0.0, (collection.bounds().height() - height) / 2);
        return {vertical, padding, vertical, padding};
    }

    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override {
        // A tap that arrives after the view has gone is dropped.
        if (auto view = view_.lock()) view->didSelectItem(path.item());
    }

  private:
    std::weak_ptr<DetectedNumbersView> view_;
};

DetectedNumbersView::DetectedNumbersView(ui::Rect frame) : ui::View(frame) {}

// Built in two steps because setupViews() hands out a weak pointer to the view, which exists only
// once a shared_ptr owns it. The constructor alone leaves a view without a collection.
std::shared_ptr<DetectedNumbersView> DetectedNumbersView::make(ui::Rect frame) {
    auto view = std::shared_ptr<DetectedNumbersView>(new DetectedNumbersView(frame));
    view->setupViews();
    return view;
}

void DetectedNumbersView::setupViews() {
    ui::FlowLayout layout;
    layout.scrollDirection = ui::FlowLayout::ScrollDirection::horizontal;
    layout.minimumLineSpacing = padding;
    layout.minimumInteritemSpacing = padding;
    // Only a general size; sizeForItem in Source fits each cell to its text.
    layout.itemSize = {200, 40};
    collectionView_ = std::make_shared<ui::CollectionView>(frame(), layout);
    collectionView_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    collectionView_->setShowsHorizontalScrollIndicator(false);
    // A single object serves as data source and delegate, so counts, sizes and taps all refer to
    // the same snapshot.
    dataSource_ = std::make_shared<Source>(self<DetectedNumbersView>());
    collectionView_->setDataSource(dataSource_);
    collectionView_->setDelegate(dataSource_);
    collectionView_->registerCell(NumberCell::reuseIdentifier, [] { return NumberCell::make(); });
    dividerView_ = ui::make<ui::View>();
    dividerViewTop_ = ui::make<ui::View>();
    // The collection is added first so that both lines are drawn over it. The cast gives the list
    // one common element type.
    for (const auto& v :
         {std::static_pointer_cast<ui::View>(collectionView_), dividerView_, dividerViewTop_}) {
        // Without this, constraints derived from the frame would compete with those activated
        // below.
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(v);
    }
    // The collection fills the whole view and the lines, each 1 high, lie over its top and bottom
    // edges, so they take no height from the strip.
    ui::LayoutConstraint::activate({
        collectionView_->topAnchor().constraintEqualTo(topAnchor()),
        collectionView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        collectionView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        collectionView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        dividerView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        dividerView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        dividerView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        dividerView_->heightAnchor().constraintEqualToConstant(1),
        dividerViewTop_->topAnchor().constraintEqualTo(topAnchor()),
        dividerViewTop_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        dividerViewTop_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        dividerViewTop_->heightAnchor().constraintEqualToConstant(1),
    });
    // Until the owner colours them.
    dividerView_->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    dividerViewTop_->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
}

// The selected id is kept: if the new list contains it, that amount is highlighted again, wherever
// it now stands.
void DetectedNumbersView::setTableObjectArray(std::vector<DetectedCurrencyObject> objects) {
    tableObjectArray_ = std::move(objects);
    applySnapshot();
}

void DetectedNumbersView::setSelectedUUID(std::optional<std::string> id) {
    selectedUUID_ = std::move(id);
    applySnapshot();
}

void DetectedNumbersView::applySnapshot() {
    // Source reads only this copy, so what the collection is told changes here, together with the
    // reload below.
    diffableData_ = tableObjectArray_;
    // Before setupViews() there is nothing to update; the copy is kept and shown later.
    if (!collectionView_) return;
    // The collection's own selection, so cells placed later show it too.
    collectionView_->selectItem(std::nullopt, false);
    for (std::size_t i = 0; i < diffableData_.size(); ++i)
        if (diffableData_[i].id() == selectedUUID_)
            collectionView_->selectItem(ui::IndexPath{0, static_cast<int>(i)}, false);
    // Reloading comes last, so that cells are filled when both the list and the selection are
    // already in place.
    collectionView_->reloadData();
}

void DetectedNumbersView::didSelectItem(int index) {
    // The index comes from the collection, so both ends are checked before the delegate hears of
    // it.
    if (index < 0 || index >= static_cast<int>(tableObjectArray_.size())) return;
    FeedbackManager::shared().play(0);
    // The delegate gets the index while it still refers to the list that was tapped. If index 3
    // was picked and the delegate then sets a list of two, the check below fails and the selection
    // stays as it is. Without a delegate the tapped amount is still selected.
    if (auto d = delegate()) d->didSelectDetectedNumber(index);
    // The delegate may have replaced the list.
    if (index < static_cast<int>(tableObjectArray_.size()))
        setSelectedUUID(tableObjectArray_[static_cast<std::size_t>(index)].id());
}
