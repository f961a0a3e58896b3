// Swipe actions of a table row: revealing them beside the row, drawing them, running one.
#include <cstddef>

#include "platform/ui/SystemColors.hpp"
#include "platform/ui/TableView.hpp"

namespace ui {

// Picks the actions for one side of a row: the delegate's first, then, for a trailing swipe
// outside editing, a delete built from the data source. The result is kept in revealed_ for
// drawing and performSwipeAction, and a copy is returned.
std::optional<SwipeActionsConfiguration> TableView::swipeRow(IndexPath p, bool trailing) {
    auto d = delegate();
    // Closes the row that is open before the state is overwritten, as its path is needed to put
    // its cell back.
    hideSwipeActions();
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
            // The action may outlive the table, so it holds the table weakly and looks up the data
            // source when it runs. done is called even if either is gone.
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
    // Runs after the delete fallback, so an empty configuration from the delegate suppresses the
    // delete and then counts as no actions.
    if (revealed_ && revealed_->actions.empty()) revealed_.reset();
    if (revealed_) {
        // The path and side must be set before the call below, which reads both.
        revealedPath_ = p;
        revealedTrailing_ = trailing;
        placeRevealedCell();
    }
    return revealed_;
}

// Runs the action at index and closes the row. Returns false if nothing is revealed or the index
// is out of range; an action without a handler still closes the row and returns true.
bool TableView::performSwipeAction(std::size_t index) {
    if (!revealed_ || index >= revealed_->actions.size()) return false;
    // The action and its source cell are fetched before hideSwipeActions, which clears the
    // configuration and path they come from.
    auto action = revealed_->actions[index];
    std::shared_ptr<View> source = revealedPath_ ? cellForRow(*revealedPath_) : nullptr;
    if (!source) source = selfView();
    std::weak_ptr<View> weak = weakSelf();
    hideSwipeActions();
    if (action->handler)
        action->handler(*action, *source, [weak](bool) {
            if (auto self = weak.lock()) self->setNeedsDisplay();
        });
    return true;
}

// Moves the cell back to its row's frame while the path is still known, then drops the state. With
// nothing revealed it has no effect.
void TableView::hideSwipeActions() {
    if (revealedPath_)
        if (auto cell = cellForRow(*revealedPath_)) cell->setFrame(rectForRow(*revealedPath_));
    if (revealed_) markDisplayChanged();
    revealed_.reset();
    revealedPath_.reset();
}

void TableView::placeRevealedCell() {
    if (!revealed_ || !revealedPath_) return;
    auto cell = cellForRow(*revealedPath_);
    if (!cell) return;
    // Starts from the row's own frame, not the cell's current one, so repeated calls do not add
    // up. Two trailing actions shift the cell left by two action widths.
    Rect rect = rectForRow(*revealedPath_);
    double shift = swipeActionWidth * static_cast<double>(revealed_->actions.size());
    rect.origin.x += revealedTrailing_ ? -shift : shift;
    cell->setFrame(rect);
    setNeedsDisplay();
    markDisplayChanged();
}

std::vector<Rect> TableView::swipeActionRects() const {
    std::vector<Rect> rects;
    if (!revealed_ || !revealedPath_) return rects;
    Rect row = rectForRow(*revealedPath_);
    // The first action sits nearest the edge the row was swiped from.
    for (std::size_t i = 0; i < revealed_->actions.size(); ++i) {
        double offset = swipeActionWidth * static_cast<double>(i + 1);
        // With width w, trailing actions start at maxX - w, then maxX - 2w; leading ones start at
        // minX, then minX + w.
        double x = revealedTrailing_ ? row.maxX() - offset : row.minX() + offset - swipeActionWidth;
        rects.push_back(Rect{x, row.minY(), swipeActionWidth, row.height()});
    }
    return rects;
}

void TableView::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
    ScrollView::draw(ctx, rect);
    // Gives one rectangle per action, in order, and none when nothing is revealed, so revealed_ is
    // read only when it is set.
    auto rects = swipeActionRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& action = *revealed_->actions[i];
        Color fill = action.backgroundColor.value_or(action.style == ContextualAction::Style::destructive
                                                         ? systemColors::red()
                                                         : systemColors::gray());
        ctx.setFillColor(fill);
        ctx.fill(rects[i]);
        graphics::TextAttributes attrs;
        attrs.font = graphics::Font::systemFont(15, graphics::FontWeight::medium);
        attrs.foregroundColor = Color{1, 1, 1, 1};
        AttributedString title(action.title, attrs);
        Size size = graphics::measureText(title);
        ctx.draw(title, Point{rects[i].midX() - size.width / 2, rects[i].midY() - size.height / 2});
    }
}

} // namespace ui
