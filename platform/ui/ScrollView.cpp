#include "platform/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Fatal.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

// Refresh control -----------------------------------------------------------------------------------------

RefreshControl::RefreshControl() {
    setOpaque(false);
    setHidden(true);
}

void RefreshControl::beginRefreshing() {
    refreshing_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void RefreshControl::endRefreshing() {
    refreshing_ = false;
    setHidden(true);
}

void RefreshControl::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    double side = 20;
    ctx.setStrokeColor(tintColor().withAlphaComponent(0.6));
    ctx.setLineWidth(2);
    ctx.stroke(Path::oval(Rect{b.midX() - side / 2, b.midY() - side / 2, side, side}));
}

// Scroll view ---------------------------------------------------------------------------------------------

ScrollView::ScrollView() {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->setCancelsTouchesInView(true);
}

ScrollView::ScrollView(Rect frame) : ScrollView() {
    setFrame(frame);
}

ScrollView::~ScrollView() {
    if (decelerationTimer_) foundation::RunLoop::main().cancel(decelerationTimer_);
}

void ScrollView::setContentSize(Size s) {
    contentSize_ = s;
    setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets e) {
    contentInset_ = e;
    setNeedsLayout();
}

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

Point ScrollView::minimumContentOffset() const {
    EdgeInsets a = adjustedContentInset();
    return {-a.left, -a.top};
}

Point ScrollView::maximumContentOffset() const {
    EdgeInsets a = adjustedContentInset();
    Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + a.right - bounds().width()),
            std::max(min.y, contentSize_.height + a.bottom - bounds().height())};
}

void ScrollView::notifyDidScroll() {
    contentOffsetDidChange();
    if (auto d = scrollDelegate(); d && d->respondsTo(ScrollViewDelegate::Op::didScroll))
        d->scrollViewDidScroll(*this);
}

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
                auto self = std::static_pointer_cast<ScrollView>(weak.lock());
                if (!self) return;
                if (auto d = self->scrollDelegate();
                    d && d->respondsTo(ScrollViewDelegate::Op::didEndScrollingAnimation))
                    d->scrollViewDidEndScrollingAnimation(*self);
            });
    } else {
        setBounds(Rect{offset, b.size});
    }
    notifyDidScroll();
}

void ScrollView::setRefreshControl(std::shared_ptr<RefreshControl> r) {
    if (refresh_) refresh_->removeFromSuperview();
    refresh_ = std::move(r);
    if (refresh_) {
        addSubview(refresh_);
        bounceVertical_ = true;
    }
}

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

void ScrollView::scrollToTop() {
    auto d = scrollDelegate();
    if (d && d->respondsTo(ScrollViewDelegate::Op::shouldScrollToTop) &&
        !d->scrollViewShouldScrollToTop(*this))
        return;
    setContentOffset(Point{contentOffset().x, minimumContentOffset().y}, false);
    if (d && d->respondsTo(ScrollViewDelegate::Op::didScrollToTop)) d->scrollViewDidScrollToTop(*this);
}

void ScrollView::layoutSubviews() {
    if (std::find(gestureRecognizers().begin(), gestureRecognizers().end(), pan_) ==
        gestureRecognizers().end()) {
        std::weak_ptr<View> weak = weakSelf();
        pan_->addTarget([weak](GestureRecognizer& g) {
            if (auto self = std::static_pointer_cast<ScrollView>(weak.lock()))
                self->handlePan(static_cast<PanGestureRecognizer&>(g));
        });
        addGestureRecognizer(pan_);
    }
    if (refresh_) refresh_->setFrame(Rect{0, minimumContentOffset().y - 60, bounds().width(), 60});
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    if (!scrollEnabled_) return;
    auto d = scrollDelegate();
    switch (pan.state()) {
    case GestureState::began:
        stopDecelerating();
        dragging_ = true;
        panStartOffset_ = contentOffset();
        if (d && d->respondsTo(ScrollViewDelegate::Op::willBeginDragging))
            d->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    case GestureState::changed: {
        Point t = pan.translation(nullptr);
        Point min = minimumContentOffset(), max = maximumContentOffset();
        bool horizontal = max.x > min.x, vertical = max.y > min.y || bounceVertical_;
        Point o{horizontal ? panStartOffset_.x - t.x : contentOffset().x,
                vertical ? panStartOffset_.y - t.y : contentOffset().y};
        // Past the ends the content follows at half speed (or not at all without bounces).
        auto rubber = [&](double v, double lo, double hi) {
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
        bool pulled = refresh_ && !refresh_->isRefreshing() && o.y < min.y - 60;
        // The content moves against the finger; only along the axes that scroll.
        Point velocity = pan.velocity(nullptr);
        bool horizontal = max.x > min.x, vertical = max.y > min.y;
        Point speed{horizontal ? -velocity.x : 0, vertical ? -velocity.y : 0};
        constexpr double flick = 50; // points per second below which a release is a stop
        Point target = o;
        double rate = decelerationRate_;
        if (paging_) {
            // A flick turns to the next page in its direction; a slow release to the nearest one.
            auto page = [&](double v, double size, double speedAlong, double lo, double hi) {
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
        if (d && d->respondsTo(ScrollViewDelegate::Op::willEndDragging))
            d->scrollViewWillEndDragging(*this, velocity, target);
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

void ScrollView::decelerate(Point target, double rate) {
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
    double left = std::exp(-decelerationPerSecond_ * std::max(0.0, t));
    Point o{decelerationTarget_.x - (decelerationTarget_.x - decelerationStart_.x) * left,
            decelerationTarget_.y - (decelerationTarget_.y - decelerationStart_.y) * left};
    // Settles once less than half a point is left.
    bool settled = std::abs(decelerationTarget_.x - o.x) < 0.5 && std::abs(decelerationTarget_.y - o.y) < 0.5;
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

void ScrollView::stopDecelerating() {
    if (!decelerationTimer_) return;
    foundation::RunLoop::main().cancel(decelerationTimer_);
    decelerationTimer_ = 0;
}

// Table view cell -----------------------------------------------------------------------------------------

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    content_ = make<View>();
    setBackgroundColor(Color{1, 1, 1, 1});
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!text_) {
        text_ = make<Label>();
        content_->addSubview(text_);
        setNeedsLayout();
    }
    return text_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == Style::defaultStyle) return nullptr;
    if (!detail_) {
        detail_ = make<Label>();
        detail_->setTextColor(style_ == Style::value1 ? systemColors::gray() : Color{0, 0, 0, 1});
        if (style_ == Style::subtitle) detail_->setFont(Font::systemFont(12));
        content_->addSubview(detail_);
        setNeedsLayout();
    }
    return detail_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!image_) {
        image_ = make<ImageView>();
        image_->setContentMode(ContentMode::scaleAspectFit);
        content_->addSubview(image_);
        setNeedsLayout();
    }
    return image_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool s, bool) {
    selected_ = s;
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool h, bool) {
    highlighted_ = h;
    setNeedsDisplay();
}

void TableViewCell::prepareForReuse() {
    selected_ = highlighted_ = false;
}

void TableViewCell::layoutSubviews() {
    if (content_->superview().get() != this) insertSubview(content_, 0);
    Rect b = bounds();
    double accessoryWidth = accessoryView_                      ? accessoryView_->frame().width() + 16
                            : accessory_ != AccessoryType::none ? 32
                                                                : 0;
    if (accessoryView_) {
        Rect f = accessoryView_->frame();
        accessoryView_->setFrame(
            Rect{b.maxX() - 16 - f.width(), b.midY() - f.height() / 2, f.width(), f.height()});
    }
    content_->setFrame(Rect{0, 0, b.width() - accessoryWidth, b.height()});
    Rect c = content_->bounds();
    double x = 16;
    if (image_ && image_->image()) {
        double side = std::min(29.0, c.height() - 8);
        image_->setFrame(Rect{x, c.midY() - side / 2, side, side});
        x += side + 15;
    }
    double right = c.maxX() - 16;
    if (style_ == Style::subtitle && text_ && detail_) {
        Size t = text_->intrinsicContentSize(), d = detail_->intrinsicContentSize();
        double top = c.midY() - (t.height + d.height) / 2;
        text_->setFrame(Rect{x, top, right - x, t.height});
        detail_->setFrame(Rect{x, top + t.height, right - x, d.height});
        return;
    }
    if (detail_ && style_ == Style::value1) {
        Size d = detail_->intrinsicContentSize();
        detail_->setFrame(Rect{right - d.width, 0, d.width, c.height()});
        right -= d.width + 8;
    }
    if (text_) text_->setFrame(Rect{x, 0, std::max(0.0, right - x), c.height()});
}

void TableViewCell::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    if ((selected_ || highlighted_) && selectionStyle_ != SelectionStyle::none) {
        ctx.setFillColor(Color{0.82, 0.82, 0.84, 1});
        ctx.fill(b);
    }
    if (separator_) {
        ctx.setFillColor(*separator_);
        ctx.fill(Rect{b.minX() + separatorInset_.left, b.maxY() - 0.5,
                      b.width() - separatorInset_.left - separatorInset_.right, 0.5});
    }
    if (accessory_ == AccessoryType::disclosureIndicator)
        graphics::drawSymbol(ctx.cairo(), "chevron.right", Rect{b.maxX() - 28, b.midY() - 7, 14, 14},
                             Color{0.77, 0.77, 0.78, 1});
    else if (accessory_ == AccessoryType::checkmark)
        graphics::drawSymbol(ctx.cairo(), "checkmark", Rect{b.maxX() - 32, b.midY() - 8, 16, 16},
                             tintColor());
    if (reorderControl_) {
        ctx.setFillColor(Color{0.68, 0.68, 0.7, 1});
        for (int i = -1; i <= 1; ++i)
            ctx.fill(Rect{b.maxX() - 34, b.midY() + i * 5 - 1, 18, 2});
    }
}

// Table view ---------------------------------------------------------------------------------------------

TableView::TableView(Style style) : style_(style) {
    setBackgroundColor(style == Style::plain ? Color{1, 1, 1, 1} : Color{0.95, 0.95, 0.97, 1});
    setAlwaysBounceVertical(true);
}

TableView::TableView(Rect frame, Style style) : TableView(style) {
    setFrame(frame);
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    delegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void TableView::registerCell(std::string reuseIdentifier,
                             std::function<std::shared_ptr<TableViewCell>()> factory) {
    factories_[std::move(reuseIdentifier)] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& id) {
    auto& q = queue_[id];
    if (!q.empty()) {
        auto cell = q.back();
        q.pop_back();
        cell->reuseCount_++;
        cell->prepareForReuse();
        return cell;
    }
    auto f = factories_.find(id);
    if (f == factories_.end()) return nullptr;
    auto cell = f->second();
    if (cell && cell->reuseIdentifier_.empty()) cell->reuseIdentifier_ = id;
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& id, IndexPath) {
    auto cell = dequeueReusableCell(id);
    if (!cell)
        foundation::fatalError("unable to dequeue a cell with identifier " + id +
                               " - must register a nib or a class for the identifier or connect a prototype "
                               "cell in a storyboard");
    return cell;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) queue_[cell->reuseIdentifier()].push_back(cell);
}

int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(rows_[section].size());
}

void TableView::computeGeometry() {
    auto ds = dataSource();
    auto d = delegate();
    rows_.clear();
    headerHeights_.clear();
    footerHeights_.clear();
    sectionTops_.clear();
    for (auto& h : headers_)
        h->removeFromSuperview();
    headers_.clear();
    if (!ds) {
        setContentSize(Size{bounds().width(), 0});
        return;
    }
    int sections =
        ds->respondsTo(TableViewDataSource::Op::numberOfSections) ? ds->numberOfSections(*this) : 1;
    double y = headerView_ ? headerView_->frame().height() : 0;
    for (int s = 0; s < sections; ++s) {
        sectionTops_.push_back(y);
        std::shared_ptr<View> header;
        if (d && d->respondsTo(TableViewDelegate::TableOp::viewForHeader))
            header = d->viewForHeader(*this, s);
        std::optional<std::string> title;
        if (!header && ds->respondsTo(TableViewDataSource::Op::titleForHeader))
            title = ds->titleForHeader(*this, s);
        double hh = 0;
        if (header || title)
            hh = d && d->respondsTo(TableViewDelegate::TableOp::heightForHeader)
                     ? d->heightForHeader(*this, s)
                     : headerHeight_;
        else if (style_ != Style::plain)
            hh = 18;
        if (title) {
            auto label = make<Label>();
            label->setText(*title);
            label->setFont(Font::systemFont(13));
            label->setTextColor(systemColors::gray());
            auto box = make<View>();
            box->addSubview(label);
            box->setAccessibilityIdentifier("SectionHeader");
            label->setFrame(Rect{16, 0, bounds().width() - 32, hh});
            header = box;
        }
        if (header) {
            header->setFrame(Rect{0, y, bounds().width(), hh});
            addSubview(header);
            headers_.push_back(header);
        }
        headerHeights_.push_back(hh);
        y += hh;
        int n = std::max(0, ds->numberOfRows(*this, s));
        std::vector<double> heights(static_cast<std::size_t>(n), rowHeight_);
        if (d && d->respondsTo(TableViewDelegate::TableOp::heightForRow))
            for (int r = 0; r < n; ++r)
                heights[r] = d->heightForRow(*this, IndexPath{s, r});
        for (double h : heights)
            y += h;
        rows_.push_back(std::move(heights));
        double fh = d && d->respondsTo(TableViewDelegate::TableOp::heightForFooter)
                        ? d->heightForFooter(*this, s)
                        : 0;
        footerHeights_.push_back(fh);
        y += fh;
    }
    if (footerView_) {
        Rect f = footerView_->frame();
        footerView_->setFrame(Rect{0, y, bounds().width(), f.height()});
        y += f.height();
    }
    setContentSize(Size{bounds().width(), y});
}

Rect TableView::rectForRow(IndexPath p) const {
    if (p.section < 0 || p.section >= numberOfSections() || p.row < 0 || p.row >= numberOfRows(p.section))
        return {};
    double y = sectionTops_[p.section] + headerHeights_[p.section];
    for (int r = 0; r < p.row; ++r)
        y += rows_[p.section][r];
    return Rect{0, y, bounds().width(), rows_[p.section][p.row]};
}

Rect TableView::rectForHeader(int s) const {
    if (s < 0 || s >= numberOfSections()) return {};
    return Rect{0, sectionTops_[s], bounds().width(), headerHeights_[s]};
}

std::optional<IndexPath> TableView::indexPathForRow(Point p) const {
    for (int s = 0; s < numberOfSections(); ++s) {
        double y = sectionTops_[s] + headerHeights_[s];
        for (int r = 0; r < numberOfRows(s); ++r) {
            double h = rows_[s][r];
            if (p.y >= y && p.y < y + h && p.x >= 0 && p.x < bounds().width()) return IndexPath{s, r};
            y += h;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPath(const TableViewCell& cell) const {
    for (auto& [p, c] : visible_)
        if (c.get() == &cell) return p;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath p) const {
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [_, c] : visible_)
        out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> out;
    for (auto& [p, _] : visible_)
        out.push_back(p);
    return out;
}

void TableView::placeCells() {
    auto ds = dataSource();
    auto d = delegate();
    Rect visible = bounds();
    // Cells that scrolled away go back to the queue.
    for (auto it = visible_.begin(); it != visible_.end();) {
        Rect r = rectForRow(it->first);
        if (r.isEmpty() || !r.intersects(visible)) {
            auto cell = it->second;
            IndexPath p = it->first;
            it = visible_.erase(it);
            if (d && d->respondsTo(TableViewDelegate::TableOp::didEndDisplayingCell))
                d->didEndDisplayingCell(*this, *cell, p);
            enqueue(cell);
        } else {
            ++it;
        }
    }
    if (!ds) return;
    for (int s = 0; s < numberOfSections(); ++s) {
        for (int r = 0; r < numberOfRows(s); ++r) {
            IndexPath p{s, r};
            Rect rect = rectForRow(p);
            if (rect.maxY() <= visible.minY()) continue;
            if (rect.minY() >= visible.maxY()) break;
            if (visible_.count(p)) {
                visible_[p]->setFrame(rect);
                continue;
            }
            auto cell = ds->cellForRow(*this, p);
            if (!cell) foundation::fatalError("table view data source returned no cell");
            cell->setFrame(rect);
            cell->setSelected(selected_ && *selected_ == p);
            // The last row of a section has no line under it.
            bool line = separatorStyle_ == SeparatorStyle::singleLine && r + 1 < numberOfRows(s);
            cell->separator_ = line ? std::optional<Color>(separatorColor_.value_or(
                                          systemColors::separator(traitCollection().userInterfaceStyle)))
                                    : std::nullopt;
            cell->reorderControl_ = editing_ && canMove(p);
            insertSubview(cell, 0);
            visible_[p] = cell;
            if (d && d->respondsTo(TableViewDelegate::TableOp::willDisplayCell))
                d->willDisplayCell(*this, *cell, p);
            cell->layoutIfNeeded();
        }
    }
}

void TableView::reloadData() {
    auto cells = visible_;
    visible_.clear();
    for (auto& [_, c] : cells)
        enqueue(c);
    revealed_.reset();
    revealedPath_.reset();
    needsReload_ = false;
    computeGeometry();
    placeCells();
    markDisplayChanged();
}

void TableView::reloadRows(const std::vector<IndexPath>& paths) {
    for (auto& p : paths) {
        auto it = visible_.find(p);
        if (it == visible_.end()) continue;
        auto cell = it->second;
        visible_.erase(it);
        enqueue(cell);
    }
    computeGeometry();
    placeCells();
}

void TableView::reloadSections(const std::vector<int>&) {
    reloadData();
}
void TableView::remapRows(const std::function<std::optional<IndexPath>(IndexPath)>& map) {
    ++rowUpdates_;
    auto d = delegate();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [p, cell] : visible_) {
        if (auto to = map(p)) {
            moved[*to] = cell;
        } else {
            if (d && d->respondsTo(TableViewDelegate::TableOp::didEndDisplayingCell))
                d->didEndDisplayingCell(*this, *cell, p);
            enqueue(cell);
        }
    }
    visible_ = std::move(moved);
    if (selected_) selected_ = map(*selected_);
    revealed_.reset();
    revealedPath_.reset();
    computeGeometry();
    // The last row of a section may have changed: separators follow the new order.
    for (auto& [p, cell] : visible_) {
        bool line = separatorStyle_ == SeparatorStyle::singleLine && p.row + 1 < numberOfRows(p.section);
        cell->separator_ = line ? std::optional<Color>(separatorColor_.value_or(
                                      systemColors::separator(traitCollection().userInterfaceStyle)))
                                : std::nullopt;
        cell->setNeedsDisplay();
    }
    placeCells();
    updateReorderControls();
    markDisplayChanged();
}

void TableView::insertRows(const std::vector<IndexPath>& paths) {
    // Paths are the new rows' places after the update.
    std::vector<IndexPath> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    remapRows([&](IndexPath p) -> std::optional<IndexPath> {
        for (auto& q : sorted)
            if (q.section == p.section && q.row <= p.row) ++p.row;
        return p;
    });
}

void TableView::deleteRows(const std::vector<IndexPath>& paths) {
    // Paths are the rows' places before the update.
    remapRows([&](IndexPath p) -> std::optional<IndexPath> {
        int shift = 0;
        for (auto& q : paths) {
            if (q == p) return std::nullopt;
            if (q.section == p.section && q.row < p.row) ++shift;
        }
        return IndexPath{p.section, p.row - shift};
    });
}

void TableView::moveRow(IndexPath from, IndexPath to) {
    remapRows([&](IndexPath p) -> std::optional<IndexPath> {
        if (p == from) return to;
        if (p.section == from.section && p.row > from.row) --p.row; // out of the old place
        if (p.section == to.section && p.row >= to.row) ++p.row;    // into the new one
        return p;
    });
}

bool TableView::reorderRow(IndexPath from, IndexPath to) {
    auto ds = dataSource();
    if (!editing_ || !ds || from == to) return false;
    if (from.section < 0 || from.section >= numberOfSections() || from.row < 0 ||
        from.row >= numberOfRows(from.section))
        return false;
    if (to.section < 0 || to.section >= numberOfSections() || to.row < 0) return false;
    // Within its own section a row can go to the last place; into another, one past it.
    if (to.row > numberOfRows(to.section) - (to.section == from.section ? 1 : 0)) return false;
    if (!canMove(from)) return false;
    ds->moveRow(*this, from, to);
    moveRow(from, to);
    return true;
}

// Rows move when the data source takes moves and does not refuse the row.
bool TableView::canMove(IndexPath p) const {
    auto ds = dataSource();
    if (!ds || !ds->respondsTo(TableViewDataSource::Op::moveRow)) return false;
    auto self = const_cast<TableView*>(this);
    return !ds->respondsTo(TableViewDataSource::Op::canMoveRow) || ds->canMoveRow(*self, p);
}

void TableView::updateReorderControls() {
    for (auto& [p, cell] : visible_) {
        bool grip = editing_ && canMove(p);
        if (cell->reorderControl_ != grip) {
            cell->reorderControl_ = grip;
            cell->setNeedsDisplay();
        }
    }
}

void TableView::performBatchUpdates(const std::function<void()>& updates,
                                    std::function<void(bool)> completion) {
    rowUpdates_ = 0;
    if (updates) updates();
    if (rowUpdates_ == 0) reloadData();
    if (completion) foundation::RunLoop::main().post([completion] { completion(true); });
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = std::move(v);
    if (headerView_) {
        Rect f = headerView_->frame();
        headerView_->setFrame(Rect{0, 0, bounds().width(), f.height()});
        addSubview(headerView_);
    }
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (footerView_) footerView_->removeFromSuperview();
    footerView_ = std::move(v);
    if (footerView_) addSubview(footerView_);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setEditing(bool e, bool) {
    editing_ = e;
    if (!e) reordering_.reset();
    updateReorderControls();
    setNeedsDisplay();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (needsReload_ || (contentSize().width != bounds().width() && dataSource())) {
        reloadData();
        return;
    }
    placeCells();
}

void TableView::contentOffsetDidChange() {
    placeCells();
}

void TableView::scrollToRow(IndexPath p, ScrollPosition position, bool animated) {
    Rect r = rectForRow(p);
    if (r.isEmpty()) return;
    Rect b = bounds();
    Point min = minimumContentOffset(), max = maximumContentOffset();
    double y = b.minY();
    switch (position) {
    case ScrollPosition::top:
        y = r.minY() - adjustedContentInset().top;
        break;
    case ScrollPosition::middle:
        y = r.midY() - b.height() / 2;
        break;
    case ScrollPosition::bottom:
        y = r.maxY() - b.height() + adjustedContentInset().bottom;
        break;
    case ScrollPosition::none:
        scrollRectToVisible(r, animated);
        return;
    }
    setContentOffset(Point{b.minX(), std::clamp(y, min.y, max.y)}, animated);
}

void TableView::selectRow(std::optional<IndexPath> p, bool animated, ScrollPosition position) {
    if (selected_)
        if (auto c = cellForRow(*selected_)) c->setSelected(false);
    selected_ = p;
    if (!p) return;
    if (auto c = cellForRow(*p)) c->setSelected(true, animated);
    if (position != ScrollPosition::none) scrollToRow(*p, position, animated);
}

void TableView::deselectRow(IndexPath p, bool animated) {
    if (auto c = cellForRow(p)) c->setSelected(false, animated);
    if (selected_ && *selected_ == p) selected_.reset();
}

void TableView::tapRow(IndexPath p) {
    auto d = delegate();
    if (revealed_) {
        revealed_.reset();
        revealedPath_.reset();
        return;
    }
    if (!allowsSelection_) return;
    if (d && d->respondsTo(TableViewDelegate::TableOp::shouldHighlightRow) &&
        !d->shouldHighlightRow(*this, p))
        return;
    std::optional<IndexPath> target = p;
    if (d && d->respondsTo(TableViewDelegate::TableOp::willSelectRow)) target = d->willSelectRow(*this, p);
    if (!target) return;
    if (selected_ && *selected_ != *target) {
        IndexPath old = *selected_;
        deselectRow(old, false);
        if (d && d->respondsTo(TableViewDelegate::TableOp::didDeselectRow)) d->didDeselectRow(*this, old);
    }
    selectRow(*target, false, ScrollPosition::none);
    if (d && d->respondsTo(TableViewDelegate::TableOp::didSelectRow)) d->didSelectRow(*this, *target);
}

void TableView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || isDragging()) return;
    if (auto p = indexPathForRow(touches.front().location(this))) tapRow(*p);
}

void TableView::handlePan(PanGestureRecognizer& pan) {
    Point t = pan.translation(nullptr);
    // While editing, a drag that starts on a row's grip moves the row to where it is let go.
    if (editing_) {
        Point here = convertPointFrom(pan.location(nullptr), nullptr);
        if (pan.state() == GestureState::began) {
            Point start{here.x - t.x, here.y - t.y};
            auto p = indexPathForRow(start);
            if (p && canMove(*p) && start.x >= bounds().width() - 44) reordering_ = p;
        }
        if (reordering_) {
            if (pan.state() == GestureState::ended) {
                IndexPath from = *reordering_;
                reordering_.reset();
                auto to = indexPathForRow(here);
                if (!to) {
                    // Past the ends: the first or the last place.
                    int last = numberOfSections() - 1;
                    to = here.y < rectForRow({0, 0}).minY()
                             ? IndexPath{0, 0}
                             : IndexPath{last,
                                         std::max(0, numberOfRows(last) - (last == from.section ? 1 : 0))};
                }
                reorderRow(from, *to);
            } else if (pan.state() == GestureState::cancelled || pan.state() == GestureState::failed) {
                reordering_.reset();
            }
            return;
        }
    }
    bool horizontal = std::abs(t.x) > std::abs(t.y);
    if (pan.state() == GestureState::ended && horizontal && std::abs(t.x) > 40) {
        Point start =
            convertPointFrom(Point{pan.location(nullptr).x - t.x, pan.location(nullptr).y - t.y}, nullptr);
        if (auto p = indexPathForRow(start)) {
            swipeRow(*p, t.x < 0);
            return;
        }
    }
    if (horizontal && maximumContentOffset().x <= minimumContentOffset().x) return;
    ScrollView::handlePan(pan);
}

std::optional<SwipeActionsConfiguration> TableView::swipeRow(IndexPath p, bool trailing) {
    auto d = delegate();
    revealed_.reset();
    revealedPath_.reset();
    if (!d) return std::nullopt;
    if (trailing && d->respondsTo(TableViewDelegate::TableOp::trailingSwipeActions))
        revealed_ = d->trailingSwipeActions(*this, p);
    if (!trailing && d->respondsTo(TableViewDelegate::TableOp::leadingSwipeActions))
        revealed_ = d->leadingSwipeActions(*this, p);
    if (!revealed_ && trailing && editing_ == false) {
        // The data source's delete, when it allows editing.
        auto ds = dataSource();
        if (ds && ds->respondsTo(TableViewDataSource::Op::commitEditing) &&
            (!ds->respondsTo(TableViewDataSource::Op::canEditRow) || ds->canEditRow(*this, p))) {
            std::weak_ptr<View> weak = weakSelf();
            auto del = std::make_shared<ContextualAction>(
                ContextualAction::Style::destructive, "Delete",
                [weak, p](ContextualAction&, View&, std::function<void(bool)> done) {
                    auto self = std::static_pointer_cast<TableView>(weak.lock());
                    if (self)
                        if (auto ds = self->dataSource())
                            ds->commitEditing(*self, TableViewDataSource::EditingStyle::deleteStyle, p);
                    done(true);
                });
            revealed_ = SwipeActionsConfiguration{{del}, true};
        }
    }
    if (revealed_ && revealed_->actions.empty()) revealed_.reset();
    if (revealed_) revealedPath_ = p;
    return revealed_;
}

bool TableView::performSwipeAction(std::size_t index) {
    if (!revealed_ || index >= revealed_->actions.size()) return false;
    auto action = revealed_->actions[index];
    std::shared_ptr<View> source = revealedPath_ ? cellForRow(*revealedPath_) : nullptr;
    if (!source) source = selfView();
    std::weak_ptr<View> weak = weakSelf();
    revealed_.reset();
    revealedPath_.reset();
    if (action->handler)
        action->handler(*action, *source, [weak](bool) {
            if (auto self = weak.lock()) self->setNeedsDisplay();
        });
    return true;
}

// Collection view ----------------------------------------------------------------------------------------

std::shared_ptr<View> CollectionViewCell::contentView() {
    if (!content_) {
        content_ = make<View>(bounds());
        insertSubview(content_, 0);
    }
    return content_;
}

void CollectionViewCell::layoutSubviews() {
    if (content_) content_->setFrame(bounds());
}

CollectionView::CollectionView(FlowLayout layout) : layout_(layout) {}
CollectionView::CollectionView(Rect frame, FlowLayout layout) : CollectionView(layout) {
    setFrame(frame);
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> d) {
    delegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
}

void CollectionView::registerCell(std::string id,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
    factories_[std::move(id)] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& id, IndexPath) {
    auto& q = queue_[id];
    if (!q.empty()) {
        auto cell = q.back();
        q.pop_back();
        cell->selected_ = cell->highlighted_ = false;
        cell->prepareForReuse();
        return cell;
    }
    auto f = factories_.find(id);
    if (f == factories_.end())
        foundation::fatalError(
            "could not dequeue a view of kind: UICollectionElementKindCell with identifier " + id +
            " - must register a nib or a class for the identifier");
    auto cell = f->second();
    if (cell->reuseIdentifier_.empty()) cell->reuseIdentifier_ = id;
    return cell;
}

void CollectionView::registerSupplementaryView(
    const std::string& kind, std::string id,
    std::function<std::shared_ptr<CollectionReusableView>()> factory) {
    supplementaryFactories_[{kind, std::move(id)}] = std::move(factory);
}

std::shared_ptr<CollectionReusableView>
CollectionView::dequeueReusableSupplementaryView(const std::string& kind, const std::string& id, IndexPath) {
    auto& q = supplementaryQueue_[{kind, id}];
    if (!q.empty()) {
        auto view = q.back();
        q.pop_back();
        view->reuseCount_++;
        view->prepareForReuse();
        return view;
    }
    auto f = supplementaryFactories_.find({kind, id});
    if (f == supplementaryFactories_.end())
        foundation::fatalError("could not dequeue a view of kind: " + kind + " with identifier " + id +
                               " - must register a nib or a class for the identifier");
    auto view = f->second();
    if (!view) foundation::fatalError("supplementary view factory for " + id + " made no view");
    if (view->reuseIdentifier_.empty()) view->reuseIdentifier_ = id;
    return view;
}

void CollectionView::enqueueSupplementary(const std::string& kind,
                                          const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    supplementaryQueue_[{kind, view->reuseIdentifier()}].push_back(view);
}

Rect CollectionView::frameForSupplementaryElement(const std::string& kind, int section) const {
    const auto& frames = kind == collectionElementKindSectionHeader ? headerFrames_ : footerFrames_;
    if ((kind != collectionElementKindSectionHeader && kind != collectionElementKindSectionFooter) ||
        section < 0 || section >= static_cast<int>(frames.size()))
        return {};
    return frames[section];
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind,
                                                                          IndexPath p) const {
    auto it = visibleSupplementary_.find({kind, p.section});
    return it == visibleSupplementary_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionReusableView>>
CollectionView::visibleSupplementaryViews(const std::string& kind) const {
    std::vector<std::shared_ptr<CollectionReusableView>> out;
    for (auto& [key, v] : visibleSupplementary_)
        if (key.first == kind) out.push_back(v);
    return out;
}

int CollectionView::numberOfItems(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(frames_[section].size());
}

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
    double extent = vertical ? bounds().width() : bounds().height();
    for (int s = 0; s < sections; ++s) {
        EdgeInsets inset =
            d && d->respondsTo(Op::insetForSection) ? d->insetForSection(*this, s) : layout_.sectionInset;
        double line = d && d->respondsTo(Op::minimumLineSpacing) ? d->minimumLineSpacing(*this, s)
                                                                 : layout_.minimumLineSpacing;
        double inter = d && d->respondsTo(Op::minimumInteritemSpacing) ? d->minimumInteritemSpacing(*this, s)
                                                                       : layout_.minimumInteritemSpacing;
        int n = std::max(0, ds->numberOfItems(*this, s));
        std::vector<Rect> frames;
        // A header or footer takes its reference size along the scrolling axis and the full extent across it.
        auto supplementary = [&](Size size) {
            double length = vertical ? size.height : size.width;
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
            if (cross > crossStart && cross + itemCross > crossEnd + 1e-6) {
                along += lineSize + line;
                cross = crossStart;
                lineSize = 0;
            }
            frames.push_back(vertical ? Rect{cross, along, size.width, size.height}
                                      : Rect{along, cross, size.width, size.height});
            cross += itemCross + inter;
            lineSize = std::max(lineSize, itemAlong);
        }
        along += lineSize + (vertical ? inset.bottom : inset.right);
        footerFrames_.push_back(supplementary(d && d->respondsTo(Op::referenceSizeForFooter)
                                                  ? d->referenceSizeForFooter(*this, s)
                                                  : layout_.footerReferenceSize));
        frames_.push_back(std::move(frames));
    }
    setContentSize(vertical ? Size{bounds().width(), along} : Size{along, bounds().height()});
}

Rect CollectionView::frameForItem(IndexPath p) const {
    if (p.section < 0 || p.section >= numberOfSections() || p.row < 0 || p.row >= numberOfItems(p.section))
        return {};
    return frames_[p.section][p.row];
}

std::optional<IndexPath> CollectionView::indexPathForItem(Point p) const {
    for (int s = 0; s < numberOfSections(); ++s)
        for (int i = 0; i < numberOfItems(s); ++i)
            if (frames_[s][i].contains(p)) return IndexPath{s, i};
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPath(const CollectionViewCell& cell) const {
    for (auto& [p, c] : visible_)
        if (c.get() == &cell) return p;
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath p) const {
    auto it = visible_.find(p);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [_, c] : visible_)
        out.push_back(c);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> out;
    for (auto& [p, _] : visible_)
        out.push_back(p);
    return out;
}

void CollectionView::placeCells() {
    auto ds = dataSource();
    auto d = delegate();
    using Op = CollectionViewDelegate::CollectionOp;
    Rect visible = bounds();
    for (auto it = visible_.begin(); it != visible_.end();) {
        Rect r = frameForItem(it->first);
        if (r.isEmpty() || !r.intersects(visible)) {
            auto cell = it->second;
            IndexPath p = it->first;
            it = visible_.erase(it);
            if (d && d->respondsTo(Op::didEndDisplayingCell)) d->didEndDisplayingCell(*this, *cell, p);
            cell->removeFromSuperview();
            queue_[cell->reuseIdentifier()].push_back(cell);
        } else {
            ++it;
        }
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        Rect r = frameForSupplementaryElement(it->first.first, it->first.second);
        if (r.isEmpty() || !r.intersects(visible)) {
            auto view = it->second;
            std::string kind = it->first.first;
            it = visibleSupplementary_.erase(it);
            enqueueSupplementary(kind, view);
        } else {
            ++it;
        }
    }
    if (!ds) return;
    bool asksSupplementary = ds->respondsTo(CollectionViewDataSource::Op::viewForSupplementaryElement);
    for (int s = 0; s < numberOfSections(); ++s) {
        for (const std::string* kind :
             {&collectionElementKindSectionHeader, &collectionElementKindSectionFooter}) {
            Rect r = frameForSupplementaryElement(*kind, s);
            if (!asksSupplementary || r.isEmpty() || !r.intersects(visible)) continue;
            auto found = visibleSupplementary_.find({*kind, s});
            if (found != visibleSupplementary_.end()) {
                found->second->setFrame(r);
                continue;
            }
            auto view = ds->viewForSupplementaryElement(*this, *kind, IndexPath{s, 0});
            if (!view) continue;
            view->setFrame(r);
            insertSubview(view, 0);
            visibleSupplementary_[{*kind, s}] = view;
            view->layoutIfNeeded();
        }
        for (int i = 0; i < numberOfItems(s); ++i) {
            IndexPath p{s, i};
            Rect r = frameForItem(p);
            if (!r.intersects(visible)) continue;
            if (visible_.count(p)) {
                visible_[p]->setFrame(r);
                continue;
            }
            auto cell = ds->cellForItem(*this, p);
            if (!cell) foundation::fatalError("collection view data source returned no cell");
            cell->setFrame(r);
            cell->setSelected(std::find(selected_.begin(), selected_.end(), p) != selected_.end());
            insertSubview(cell, 0);
            visible_[p] = cell;
            if (d && d->respondsTo(Op::willDisplayCell)) d->willDisplayCell(*this, *cell, p);
            cell->layoutIfNeeded();
        }
    }
}

void CollectionView::reloadData() {
    auto cells = visible_;
    visible_.clear();
    for (auto& [_, c] : cells) {
        c->removeFromSuperview();
        queue_[c->reuseIdentifier()].push_back(c);
    }
    auto supplementary = std::move(visibleSupplementary_);
    visibleSupplementary_.clear();
    for (auto& [key, v] : supplementary)
        enqueueSupplementary(key.first, v);
    needsReload_ = false;
    computeGeometry();
    placeCells();
    markDisplayChanged();
}

void CollectionView::reloadItems(const std::vector<IndexPath>& paths) {
    for (auto& p : paths) {
        auto it = visible_.find(p);
        if (it == visible_.end()) continue;
        auto cell = it->second;
        visible_.erase(it);
        cell->removeFromSuperview();
        queue_[cell->reuseIdentifier()].push_back(cell);
    }
    placeCells();
}

void CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                         std::function<void(bool)> completion) {
    if (updates) updates();
    reloadData();
    if (completion) foundation::RunLoop::main().post([completion] { completion(true); });
}

void CollectionView::selectItem(std::optional<IndexPath> p, bool) {
    if (!multiple_) {
        for (auto& old : selected_)
            if (auto c = cellForItem(old)) c->setSelected(false);
        selected_.clear();
    }
    if (!p) return;
    if (std::find(selected_.begin(), selected_.end(), *p) == selected_.end()) selected_.push_back(*p);
    if (auto c = cellForItem(*p)) c->setSelected(true);
}

void CollectionView::deselectItem(IndexPath p, bool) {
    selected_.erase(std::remove(selected_.begin(), selected_.end(), p), selected_.end());
    if (auto c = cellForItem(p)) c->setSelected(false);
}

void CollectionView::scrollToItem(IndexPath p, ScrollPosition position, bool animated) {
    Rect r = frameForItem(p);
    if (r.isEmpty()) return;
    Rect b = bounds();
    Point o = b.origin;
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
    Point min = minimumContentOffset(), max = maximumContentOffset();
    o.x = std::clamp(o.x, min.x, max.x);
    o.y = std::clamp(o.y, min.y, max.y);
    setContentOffset(o, animated);
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    bool vertical = layout_.scrollDirection == FlowLayout::ScrollDirection::vertical;
    double extent = vertical ? contentSize().width : contentSize().height;
    if (needsReload_ || extent != (vertical ? bounds().width() : bounds().height())) {
        reloadData();
        return;
    }
    placeCells();
}

void CollectionView::contentOffsetDidChange() {
    placeCells();
}

void CollectionView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || isDragging() || !allowsSelection_) return;
    auto p = indexPathForItem(touches.front().location(this));
    if (!p) return;
    auto d = delegate();
    using Op = CollectionViewDelegate::CollectionOp;
    if (d && d->respondsTo(Op::shouldSelectItem) && !d->shouldSelectItem(*this, *p)) return;
    bool wasSelected = std::find(selected_.begin(), selected_.end(), *p) != selected_.end();
    if (multiple_ && wasSelected) {
        deselectItem(*p, false);
        if (d && d->respondsTo(Op::didDeselectItem)) d->didDeselectItem(*this, *p);
        return;
    }
    if (!multiple_) {
        for (auto old : std::vector<IndexPath>(selected_)) {
            if (old == *p) continue;
            deselectItem(old, false);
            if (d && d->respondsTo(Op::didDeselectItem)) d->didDeselectItem(*this, old);
        }
    }
    selectItem(*p, false);
    if (d && d->respondsTo(Op::didSelectItem)) d->didSelectItem(*this, *p);
}

// Stack view ---------------------------------------------------------------------------------------------

StackView::StackView(std::vector<std::shared_ptr<View>> arranged) {
    for (auto& v : arranged) {
        arranged_.push_back(v);
    }
}

void StackView::addArrangedSubview(std::shared_ptr<View> v) {
    insertArrangedSubview(std::move(v), arranged_.size());
}

void StackView::insertArrangedSubview(std::shared_ptr<View> v, std::size_t index) {
    if (!v) return;
    arranged_.erase(std::remove(arranged_.begin(), arranged_.end(), v), arranged_.end());
    arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(std::min(index, arranged_.size())), v);
    if (v->superview().get() != this) addSubview(v);
    relayout();
}

void StackView::removeArrangedSubview(const View* v) {
    arranged_.erase(std::remove_if(arranged_.begin(), arranged_.end(), [&](auto& a) { return a.get() == v; }),
                    arranged_.end());
    relayout();
}

void StackView::setCustomSpacing(double s, const View* after) {
    custom_[after] = s;
    relayout();
}

void StackView::relayout() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size StackView::itemSize(const View& v) const {
    return v.systemLayoutSizeFitting(v.bounds().size);
}

Size StackView::intrinsicContentSize() const {
    bool horizontal = axis_ == Axis::horizontal;
    double along = 0, cross = 0;
    int n = 0;
    for (std::size_t i = 0; i < arranged_.size(); ++i) {
        const auto& v = arranged_[i];
        if (v->isHidden()) continue;
        Size s = itemSize(*v);
        if (n > 0) {
            auto it = custom_.find(arranged_[i - 1].get());
            along += it == custom_.end() ? spacing_ : it->second;
        }
        along += horizontal ? s.width : s.height;
        cross = std::max(cross, horizontal ? s.height : s.width);
        ++n;
    }
    if (distribution_ == Distribution::fillEqually && n > 0) {
        double biggest = 0;
        for (auto& v : arranged_)
            if (!v->isHidden())
                biggest = std::max(biggest, horizontal ? itemSize(*v).width : itemSize(*v).height);
        along = biggest * n + spacing_ * (n - 1);
    }
    EdgeInsets m = marginsRelative_ ? layoutMargins() : EdgeInsets{};
    return horizontal ? Size{along + m.left + m.right, cross + m.top + m.bottom}
                      : Size{cross + m.left + m.right, along + m.top + m.bottom};
}

void StackView::layoutSubviews() {
    for (auto& v : arranged_)
        if (v->superview().get() != this) addSubview(v);
    std::vector<View*> items;
    for (auto& v : arranged_)
        if (!v->isHidden()) items.push_back(v.get());
    if (items.empty()) return;
    bool horizontal = axis_ == Axis::horizontal;
    Rect area = marginsRelative_ ? bounds().inset(layoutMargins()) : bounds();
    double available = horizontal ? area.width() : area.height();
    double crossSize = horizontal ? area.height() : area.width();
    std::vector<double> gaps(items.size(), 0);
    double totalGaps = 0;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        auto it = custom_.find(items[i]);
        gaps[i] = it == custom_.end() ? spacing_ : it->second;
        totalGaps += gaps[i];
    }
    std::vector<double> sizes;
    double natural = 0;
    for (View* v : items) {
        Size s = itemSize(*v);
        sizes.push_back(horizontal ? s.width : s.height);
        natural += sizes.back();
    }
    double extra = available - totalGaps - natural;
    switch (distribution_) {
    case Distribution::fillEqually:
        for (auto& s : sizes)
            s = std::max(0.0, (available - totalGaps) / items.size());
        break;
    case Distribution::fillProportionally:
        if (natural > 0)
            for (auto& s : sizes)
                s = std::max(0.0, s / natural * (available - totalGaps));
        break;
    case Distribution::equalSpacing:
    case Distribution::equalCentering:
        if (items.size() > 1 && extra > 0)
            for (std::size_t i = 0; i + 1 < items.size(); ++i)
                gaps[i] += extra / (items.size() - 1);
        break;
    case Distribution::fill: {
        // Extra space goes to the item that hugs least; a shortfall comes from the one that resists least.
        LayoutAxis ax = horizontal ? LayoutAxis::horizontal : LayoutAxis::vertical;
        std::size_t pick = items.size() - 1;
        double best = 1e9;
        for (std::size_t i = 0; i < items.size(); ++i) {
            double p = extra >= 0 ? items[i]->contentHuggingPriority(ax)
                                  : items[i]->contentCompressionResistancePriority(ax);
            if (p < best) best = p, pick = i;
        }
        sizes[pick] = std::max(0.0, sizes[pick] + extra);
        break;
    }
    }
    double pos = horizontal ? area.minX() : area.minY();
    for (std::size_t i = 0; i < items.size(); ++i) {
        View* v = items[i];
        Size s = itemSize(*v);
        double itemCross = horizontal ? s.height : s.width;
        double c0 = horizontal ? area.minY() : area.minX(), c = c0, cs = itemCross;
        switch (alignment_) {
        case Alignment::fill:
            c = c0, cs = crossSize;
            break;
        case Alignment::leading:
            c = c0;
            break;
        case Alignment::center:
        case Alignment::firstBaseline:
        case Alignment::lastBaseline:
            c = c0 + (crossSize - itemCross) / 2;
            break;
        case Alignment::trailing:
            c = c0 + crossSize - itemCross;
            break;
        }
        v->setFrame(horizontal ? Rect{pos, c, sizes[i], cs} : Rect{c, pos, cs, sizes[i]});
        pos += sizes[i] + gaps[i];
    }
}

} // namespace ui
