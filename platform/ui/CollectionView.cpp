/*
 * Lays items out in lines that wrap across the scrolling axis, shows views for the frames that
 * meet the bounds, and handles selection, prefetching and the moving of items. A reload recycles
 * the views, asks the data source and delegate for counts and sizes, stores the resulting frames
 * and then places views from them. Scrolling repeats only the placing, so the frames describe the
 * data as it was at the last reload. A layout pass reloads when this was requested or when the
 * room across the scrolling axis has changed, since wrapping depends on it.
 */
#include "platform/ui/CollectionView.hpp"

#include <algorithm>

#include "platform/foundation/Fatal.hpp"
#include "platform/ui/ContextMenuInteraction.hpp"

namespace ui {

CollectionView::CollectionView(FlowLayout layout) : layout_(layout) {}
CollectionView::CollectionView(Rect frame, FlowLayout layout) : CollectionView(layout) {
    setFrame(frame);
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
    delegate_ = d;
    // The base class gets the same object under its own delegate type. An expired delegate reaches
    // it as an empty pointer.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
    auto strong = d.lock();
    // Attached at most once. The flag stays set when the delegate is replaced, because
    // contextMenu() asks whichever delegate is current and returns no menu if that one offers
    // none.
    if (!contextMenuAttached_ && strong &&
        strong->respondsTo(CollectionViewDelegate::CollectionOp::contextMenuForItem)) {
        // The interaction belongs to this view and never outlives it.
        ContextMenuInteraction::attach(*this, [this](Point p) { return contextMenu(p); });
        contextMenuAttached_ = true;
    }
}

std::optional<Menu> CollectionView::contextMenu(Point location) {
    auto d = delegate();
    auto p = indexPathForItem(location);
    // A point in a gap between items or over a header has no index path, and so no menu.
    if (!d || !p || !d->respondsTo(CollectionViewDelegate::CollectionOp::contextMenuForItem))
        return std::nullopt;
    return d->contextMenuForItem(*this, *p);
}

void CollectionView::registerCell(std::string id,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
    cells_.registerFactory(std::move(id), std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& id, IndexPath) {
    auto cell = cells_.dequeue(id);
    // An empty result has two causes with separate messages: no factory under this identifier, or
    // a factory that returned null. The index path plays no part in the choice.
    if (!cell && !cells_.hasFactory(id))
        foundation::fatalError(
            "could not dequeue a view of kind: UICollectionElementKindCell with identifier " + id +
            " - must register a nib or a class for the identifier");
    if (!cell) foundation::fatalError("cell factory for " + id + " made no cell");
    return cell;
}

void CollectionView::registerSupplementaryView(
    const std::string& kind, std::string id,
    std::function<std::shared_ptr<CollectionReusableView>()> factory) {
    supplementary_[kind].registerFactory(std::move(id), std::move(factory));
}

std::shared_ptr<CollectionReusableView>
CollectionView::dequeueReusableSupplementaryView(const std::string& kind, const std::string& id, IndexPath) {
    // Indexing creates an empty entry for a kind that was never registered. That entry has no
    // factory, so the first message below covers this case too.
    auto& views = supplementary_[kind];
    auto view = views.dequeue(id);
    if (!view && !views.hasFactory(id))
        foundation::fatalError("could not dequeue a view of kind: " + kind + " with identifier " + id +
                               " - must register a nib or a class for the identifier");
    if (!view) foundation::fatalError("supplementary view factory for " + id + " made no view");
    return view;
}

Rect CollectionView::frameForSupplementaryElement(const std::string& kind, int section) const {
    const auto& frames = kind == collectionElementKindSectionHeader ? headerFrames_ : footerFrames_;
    // An unknown kind has picked the footer frames above, so it must be turned away here, before
    // the indexing.
    if ((kind != collectionElementKindSectionHeader && kind != collectionElementKindSectionFooter) ||
        section < 0 || section >= static_cast<int>(frames.size()))
        return {};
    return frames[section];
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind,
                                                                          IndexPath p) const {
    auto it = supplementary_.find(kind);
    // Header and footer views are filed under item 0 of their section, so the row passed in is
    // ignored.
    return it == supplementary_.end() ? nullptr : it->second.at(IndexPath{p.section, 0});
}

std::vector<std::shared_ptr<CollectionReusableView>>
CollectionView::visibleSupplementaryViews(const std::string& kind) const {
    auto it = supplementary_.find(kind);
    return it == supplementary_.end() ? std::vector<std::shared_ptr<CollectionReusableView>>{}
                                      : it->second.views();
}

int CollectionView::numberOfItems(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    // Counts the frames laid out last, so items added to the data since then don't show up until a
    // reload.
    return static_cast<int>(frames_[section].size());
}

// Here along is the position on the scrolling axis and cross the position within the line. For a
// vertical layout 320 wide with insets of 10, items of 100 by 50 and spacings of 10, two items
// start at x 10 and 120. The third would reach 330, past the end at 310, so it wraps to x 10, and
// y goes from 10 to 70.
void CollectionView::computeGeometry() {
    frames_.clear();
    headerFrames_.clear();
    footerFrames_.clear();
    auto ds = dataSource();
    auto d = delegate();
    if (!ds) return;
    using Op = CollectionViewDelegate::CollectionOp;
    int sections =
        ds->respondsTo(CollectionViewDataSource::Op::numberOfSections) ? ds->numberOfSections(*this) : 1;
    bool vertical = layout_.scrollDirection == FlowLayout::ScrollDirection::vertical;
    double along = 0; // the scrolling axis
    const double extent = crossExtent();
    for (int s = 0; s < sections; ++s) {
        EdgeInsets inset =
            d && d->respondsTo(Op::insetForSection) ? d->insetForSection(*this, s) : layout_.sectionInset;
        double line = d && d->respondsTo(Op::minimumLineSpacing) ? d->minimumLineSpacing(*this, s)
                                                                 : layout_.minimumLineSpacing;
        double inter = d && d->respondsTo(Op::minimumInteritemSpacing) ? d->minimumInteritemSpacing(*this, s)
                                                                       : layout_.minimumInteritemSpacing;
        // A negative count is taken as zero. An empty section still gets its insets, header and
        // footer.
        int n = std::max(0, ds->numberOfItems(*this, s));
        std::vector<Rect> frames;
        // A header or footer takes its reference size along the scrolling axis and the full extent across it.
        auto supplementary = [&](Size size) {
            double length = vertical ? size.height : size.width;
            // A length of zero takes no room, but the empty rectangle is still stored, so that the
            // frame lists keep one entry per section and can be indexed by it.
            if (length <= 0) return Rect{};
            Rect r = vertical ? Rect{0, along, extent, length} : Rect{along, 0, length, extent};
            along += length;
            return r;
        };
        headerFrames_.push_back(supplementary(d && d->respondsTo(Op::referenceSizeForHeader)
                                                  ? d->referenceSizeForHeader(*this, s)
                                                  : layout_.headerReferenceSize));
        along += vertical ? inset.top : inset.left;
        double crossStart = vertical ? inset.left : inset.top;
        double crossEnd = extent - (vertical ? inset.right : inset.bottom);
        double cross = crossStart, lineSize = 0;
        for (int i = 0; i < n; ++i) {
            Size size = d && d->respondsTo(Op::sizeForItem) ? d->sizeForItem(*this, IndexPath{s, i})
                                                            : layout_.itemSize;
            double itemCross = vertical ? size.width : size.height,
                   itemAlong = vertical ? size.height : size.width;
            // The first test keeps an item too large for the line from leaving an empty line
            // before it. The small tolerance stops rounding from wrapping items that fill the line
            // exactly, such as three thirds of the width.
            if (cross > crossStart && cross + itemCross > crossEnd + 1e-6) {
                along += lineSize + line;
                cross = crossStart;
                lineSize = 0;
            }
            frames.push_back(vertical ? Rect{cross, along, size.width, size.height}
                                      : Rect{along, cross, size.width, size.height});
            cross += itemCross + inter;
            // The largest item sets the line's size, and smaller ones stay at the line's leading
            // edge.
            lineSize = std::max(lineSize, itemAlong);
        }
        // Wrapping adds the size of a finished line, so the last line has to be added here.
        along += lineSize + (vertical ? inset.bottom : inset.right);
        footerFrames_.push_back(supplementary(d && d->respondsTo(Op::referenceSizeForFooter)
                                                  ? d->referenceSizeForFooter(*this, s)
                                                  : layout_.footerReferenceSize));
        frames_.push_back(std::move(frames));
    }
    // The cross size stored here is what layoutSubviews() later compares with crossExtent() to see
    // whether the wrapping is out of date.
    setContentSize(vertical ? Size{extent, along} : Size{along, extent});
}

double CollectionView::crossExtent() const {
    const EdgeInsets a = adjustedContentInset();
    // Insets larger than the bounds give 0, not a negative extent.
    return layout_.scrollDirection == FlowLayout::ScrollDirection::vertical
               ? std::max(0.0, bounds().width() - a.left - a.right)
               : std::max(0.0, bounds().height() - a.top - a.bottom);
}

Rect CollectionView::frameForItem(IndexPath p) const {
    // An index path that no longer exists gets an empty rectangle, which scrolling and moving take
    // as no such item.
    if (p.section < 0 || p.section >= numberOfSections() || p.row < 0 || p.row >= numberOfItems(p.section))
        return {};
    return frames_[p.section][p.row];
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point p) const {
    // The search goes in section and item order, so where frames overlap the earlier item wins.
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < numberOfItems(s); ++i)
            if (frames_[s][i].contains(p)) return IndexPath{s, i};
    return std::nullopt;
}

void CollectionView::placeCells() {
    auto ds = dataSource();
    auto d = delegate();
    using Op = CollectionViewDelegate::CollectionOp;
    Rect visible = bounds();
    // Recycling comes before the data source is asked, so that views which have left the bounds
    // can be handed out again in the same pass. It also runs without a data source.
    cells_.recycleOutside(
        visible, [&](IndexPath p) { return frameForItem(p); },
        [&](CollectionViewCell& cell, IndexPath p) {
            if (d && d->respondsTo(Op::didEndDisplayingCell)) d->didEndDisplayingCell(*this, cell, p);
        });
    for (auto& [kind, views] : supplementary_)
        views.recycleOutside(
            visible, [&](IndexPath p) { return frameForSupplementaryElement(kind, p.section); },
            [](CollectionReusableView&, IndexPath) {});
    if (!ds) return;
    bool asksSupplementary = ds->respondsTo(CollectionViewDataSource::Op::viewForSupplementaryElement);
    for (int s = 0; s < numberOfSections(); ++s) {
        for (const std::string* kind :
             {&collectionElementKindSectionHeader, &collectionElementKindSectionFooter}) {
            Rect r = frameForSupplementaryElement(*kind, s);
            if (!asksSupplementary || r.isEmpty() || !r.intersects(visible)) continue;
            auto& views = supplementary_[*kind];
            // A view already shown only gets its new frame. The data source isn't asked again, so
            // its content stays until it is recycled.
            if (auto shown = views.at(IndexPath{s, 0})) {
                shown->setFrame(r);
                continue;
            }
            auto view = ds->viewForSupplementaryElement(*this, *kind, IndexPath{s, 0});
            // A missing header or footer view is skipped, unlike a missing cell, which is fatal.
            // Nothing is recorded, so the data source is asked again on the next pass.
            if (!view) continue;
            view->setFrame(r);
            insertSubview(view, 0);
            views.show(IndexPath{s, 0}, view);
            view->layoutIfNeeded();
        }
        for (int i = 0; i < numberOfItems(s); ++i) {
            IndexPath p{s, i};
            Rect r = frameForItem(p);
            if (!r.intersects(visible)) continue;
            if (auto shown = cells_.at(p)) {
                shown->setFrame(r);
                continue;
            }
            auto cell = ds->cellForItem(*this, p);
            if (!cell) foundation::fatalError("collection view data source returned no cell");
            cell->setFrame(r);
            // A reused cell may still carry another item's selection, so the state is set both
            // ways from the stored list.
            cell->setSelected(std::find(selected_.begin(), selected_.end(), p) != selected_.end());
            insertSubview(cell, 0);
            // The cell is recorded before the delegate hears of it. Its layout comes last, so that
            // it takes in changes the delegate makes to the cell.
            cells_.show(p, cell);
            if (d && d->respondsTo(Op::willDisplayCell)) d->willDisplayCell(*this, *cell, p);
            cell->layoutIfNeeded();
        }
    }
    prefetchAround(visible);
}

void CollectionView::prefetchAround(const Rect& visible) {
    auto prefetching = prefetchDataSource_.lock();
    if (!prefetching) return;
    // One screen ahead and behind along the scrolling axis.
    const bool vertical = layout_.scrollDirection == FlowLayout::ScrollDirection::vertical;
    // With the visible part at y 1000 and 800 high, the band runs from 200 to 2600.
    Rect band = visible;
    if (vertical) {
        band.origin.y -= visible.height();
        band.size.height *= 3;
    } else {
        band.origin.x -= visible.width();
        band.size.width *= 3;
    }
    std::vector<IndexPath> ahead, cancelled;
    std::set<IndexPath> inBand;
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < numberOfItems(s); ++i) {
            const IndexPath p{s, i};
            const Rect r = frames_[s][i];
            // Items on screen are left out of the set, so one that scrolls off into the band
            // counts as new and is announced again.
            if (r.intersects(visible) || !r.intersects(band)) continue;
            inBand.insert(p);
            if (!prefetched_.contains(p)) ahead.push_back(p);
        }
    // An item may leave the set because it is now on screen. It then has a cell and isn't
    // cancelled, which is why this method runs after the cells are placed.
    for (const auto& p : prefetched_)
        if (!inBand.contains(p) && !cells_.at(p)) cancelled.push_back(p);
    // Stored before the calls below, so that a callback leading back here compares with the new
    // set and not the old one.
    prefetched_ = std::move(inBand);
    if (!cancelled.empty()) prefetching->cancelPrefetching(*this, cancelled);
    if (!ahead.empty()) prefetching->prefetchItems(*this, ahead);
}

void CollectionView::reloadData() {
    // The data behind earlier prefetches may be gone; prepare afresh.
    prefetched_.clear();
    cells_.recycleAll();
    for (auto& [_, views] : supplementary_)
        views.recycleAll();
    // Cleared before the rebuild, so that a layout pass set off during it doesn't start another
    // reload because of this flag.
    needsReload_ = false;
    // The frames must be ready before the cells are placed, since placing reads its counts and
    // positions from them.
    computeGeometry();
    placeCells();
    markDisplayChanged();
}

void CollectionView::reloadItems(const std::vector<IndexPath>& paths) {
    for (auto& p : paths)
        cells_.recycle(p);
    // Only the cells are made anew. Counts and sizes aren't asked for again, so a change in either
    // needs reloadData().
    placeCells();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                         std::function<void(bool)> completion) {
    // The updates change the data first, and the full reload then reads the result. The completion
    // is posted to the main run loop, so it comes after this method has returned.
    if (updates) updates();
    reloadData();
    if (completion) foundation::RunLoop::main().post([completion] { completion(true); });
}

void CollectionView::selectItem(std::optional<IndexPath> p, bool) {
    // With single selection, an empty index path clears the selection; with multiple selection it
    // changes nothing. The delegate isn't told here: touchesEnded() sends those messages.
    if (!multiple_) {
        for (auto& old : selected_)
            if (auto c = cellForItem(old)) c->setSelected(false);
        selected_.clear();
    }
    if (!p) return;
    // Each index path is stored once, however often it is selected.
    if (std::find(selected_.begin(), selected_.end(), *p) == selected_.end()) selected_.push_back(*p);
    if (auto c = cellForItem(*p)) c->setSelected(true);
}

void CollectionView::deselectItem(IndexPath p, bool) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), p), selected_.end());
    // An item off screen may have no cell to update. It gets the right state from the list when
    // its cell is placed.
    if (auto c = cellForItem(p)) c->setSelected(false);
}

void CollectionView::scrollToItem(IndexPath p, ScrollPosition position, bool animated) {
    Rect r = frameForItem(p);
    if (r.isEmpty()) return;
    Rect b = bounds();
    Point o = b.origin;
    // Each position changes one axis and leaves the other. With bounds 600 high and an item from y
    // 1000 to 1100, top gives 1000, centred 750 and bottom 500.
    switch (position) {
    case ScrollPosition::top:
        o.y = r.minY();
        break;
    case ScrollPosition::centeredVertically:
        o.y = r.midY() - b.height() / 2;
        break;
    case ScrollPosition::bottom:
        o.y = r.maxY() - b.height();
        break;
    case ScrollPosition::left:
        o.x = r.minX();
        break;
    case ScrollPosition::centeredHorizontally:
        o.x = r.midX() - b.width() / 2;
        break;
    case ScrollPosition::right:
        o.x = r.maxX() - b.width();
        break;
    case ScrollPosition::none:
        scrollRectToVisible(r, animated);
        return;
    }
    // The limits hold back items near the ends, which can't always reach the position asked for.
    // std::clamp needs each minimum to be no greater than its maximum.
    Point min = minimumContentOffset(), max = maximumContentOffset();
    o.x = std::clamp(o.x, min.x, max.x);
    o.y = std::clamp(o.y, min.y, max.y);
    setContentOffset(o, animated);
}

bool CollectionView::beginInteractiveMovementForItem(IndexPath p) {
    auto ds = dataSource();
    using Op = CollectionViewDataSource::Op;
    if (!ds || !ds->respondsTo(Op::moveItem) || frameForItem(p).isEmpty()) return false;
    // A data source that doesn't answer canMoveItem allows the move.
    if (ds->respondsTo(Op::canMoveItem) && !ds->canMoveItem(*this, p)) return false;
    // The target starts as the item itself, so ending without a valid move leaves the order as it
    // was.
    moving_ = movingTarget_ = p;
    if (auto cell = cellForItem(p)) bringSubviewToFront(cell.get());
    return true;
}

void CollectionView::updateInteractiveMovementTargetPosition(Point p) {
    if (!moving_) return;
    if (auto cell = cellForItem(*moving_)) {
        Rect r = cell->frame();
        cell->setFrame(Rect{p.x - r.width() / 2, p.y - r.height() / 2, r.width(), r.height()});
    }
    // Over a gap or another section the last valid target stays, so an item moves only within its
    // own section.
    if (auto target = indexPathForItem(p); target && target->section == moving_->section)
        movingTarget_ = target;
}

void CollectionView::endInteractiveMovement() {
    if (!moving_) return;
    // Both paths are copied and the state is cleared before the data source is called, so a call
    // back into these methods finds no movement under way.
    const IndexPath from = *moving_, to = movingTarget_.value_or(from);
    moving_.reset();
    movingTarget_.reset();
    if (auto ds = dataSource(); ds && from != to) ds->moveItem(*this, from, to);
    // Needed even when nothing moved, because the dragged cell was given a frame away from its
    // place in the layout.
    reloadData();
}

void CollectionView::cancelInteractiveMovement() {
    if (!moving_) return;
    moving_.reset();
    movingTarget_.reset();
    reloadData();
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    bool vertical = layout_.scrollDirection == FlowLayout::ScrollDirection::vertical;
    // Across the scrolling axis the content fills the room between the insets and does not
    // scroll: it rests at the leading inset.
    const Point at = contentOffset(), start = minimumContentOffset();
    // The test avoids setting an offset that is already right, which could otherwise start
    // needless work on each layout pass.
    if (vertical ? at.x != start.x : at.y != start.y)
        setContentOffset(vertical ? Point{start.x, at.y} : Point{at.x, start.y});
    double extent = vertical ? contentSize().width : contentSize().height;
    // An exact comparison is enough, because the stored size came from the same calculation. When
    // the width of a vertical layout changes, lines may wrap elsewhere and the frames must be
    // computed again.
    if (needsReload_ || extent != crossExtent()) {
        reloadData();
        return;
    }
    placeCells();
}

void CollectionView::contentOffsetDidChange() {
    // Scrolling moves the bounds over fixed frames, so only the views have to be brought up to
    // date.
    placeCells();
}

void CollectionView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || isDragging() || !allowsSelection_) return;
    auto p = indexPathForItem(touches.front().location(this));
    if (!p) return;
    auto d = delegate();
    using Op = CollectionViewDelegate::CollectionOp;
    // This is asked before the present selection is looked at, so with multiple selection a
    // refusal also prevents a tap from deselecting the item.
    if (d && d->respondsTo(Op::shouldSelectItem) && !d->shouldSelectItem(*this, *p)) return;
    bool wasSelected = std::find(selected_.begin(), selected_.end(), *p) != selected_.end();
    if (multiple_ && wasSelected) {
        deselectItem(*p, false);
        if (d && d->respondsTo(Op::didDeselectItem)) d->didDeselectItem(*this, *p);
        return;
    }
    if (!multiple_) {
        // The loop runs over a copy because deselectItem() removes entries from the list itself.
        for (auto old : std::vector<IndexPath>(selected_)) {
            if (old == *p) continue;
            deselectItem(old, false);
            if (d && d->respondsTo(Op::didDeselectItem)) d->didDeselectItem(*this, old);
        }
    }
    // With single selection, moving from one item to another reports the old one deselected before
    // the new one selected. A tap on the item already selected reports only the selection, again.
    selectItem(*p, false);
    if (d && d->respondsTo(Op::didSelectItem)) d->didSelectItem(*this, *p);
}

} // namespace ui
