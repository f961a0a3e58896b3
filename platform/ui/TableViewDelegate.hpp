/*
 * Lets a table view's owner adjust layout, follow selection and display, and supply swipe actions
 * and menus, with a default for every call. The table operations have their own respondsTo
 * overload, and the using-declaration keeps the inherited scroll overloads visible, since
 * declaring the name here would otherwise hide them. Overriding a method is not enough on its own:
 * swipeRow calls a swipe method only after respondsTo has said yes to its operation.
 */
#pragma once
// What a table view asks and tells its delegate: heights, header and footer views, selection,
// display, swipe actions and context menus.
#include <memory>
#include <optional>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/ScrollViewDelegate.hpp"
#include "platform/ui/SwipeActionsConfiguration.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace ui {

class TableView;

class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A type of its own, so that respondsTo(TableOp) is a new overload beside the inherited one
    // and not an override of it.
    enum class TableOp {
        heightForRow,
        heightForHeader,
        heightForFooter,
        viewForHeader,
        viewForFooter,
        willSelectRow,
        didSelectRow,
        didDeselectRow,
        willDisplayCell,
        didEndDisplayingCell,
        shouldHighlightRow,
        trailingSwipeActions,
        leadingSwipeActions,
        contextMenuForRow
    };
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(TableOp) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<TableOp> answeredBy() {
        // Covers the table operations only; the scroll operations that a delegate answers are not
        // part of this set.
        return foundation::OpSet<TableOp>{}
            .with(TableOp::heightForRow, FOUNDATION_OVERRIDES(D, TableViewDelegate, heightForRow))
            .with(TableOp::heightForHeader, FOUNDATION_OVERRIDES(D, TableViewDelegate, heightForHeader))
            .with(TableOp::heightForFooter, FOUNDATION_OVERRIDES(D, TableViewDelegate, heightForFooter))
            .with(TableOp::viewForHeader, FOUNDATION_OVERRIDES(D, TableViewDelegate, viewForHeader))
            .with(TableOp::viewForFooter, FOUNDATION_OVERRIDES(D, TableViewDelegate, viewForFooter))
            .with(TableOp::willSelectRow, FOUNDATION_OVERRIDES(D, TableViewDelegate, willSelectRow))
            .with(TableOp::didSelectRow, FOUNDATION_OVERRIDES(D, TableViewDelegate, didSelectRow))
            .with(TableOp::didDeselectRow, FOUNDATION_OVERRIDES(D, TableViewDelegate, didDeselectRow))
            .with(TableOp::willDisplayCell, FOUNDATION_OVERRIDES(D, TableViewDelegate, willDisplayCell))
            .with(TableOp::didEndDisplayingCell,
                  FOUNDATION_OVERRIDES(D, TableViewDelegate, didEndDisplayingCell))
            .with(TableOp::shouldHighlightRow, FOUNDATION_OVERRIDES(D, TableViewDelegate, shouldHighlightRow))
            .with(TableOp::trailingSwipeActions,
                  FOUNDATION_OVERRIDES(D, TableViewDelegate, trailingSwipeActions))
            .with(TableOp::leadingSwipeActions,
                  FOUNDATION_OVERRIDES(D, TableViewDelegate, leadingSwipeActions))
            .with(TableOp::contextMenuForRow, FOUNDATION_OVERRIDES(D, TableViewDelegate, contextMenuForRow));
    }
    using ScrollViewDelegate::respondsTo;
    virtual double heightForRow(TableView&, IndexPath) { return 44; }
    // The default height does not depend on viewForHeader: a header without a custom view still
    // reports 28, while a footer reports 0.
    virtual double heightForHeader(TableView&, int) { return 28; }
    virtual double heightForFooter(TableView&, int) { return 0; }
    virtual std::shared_ptr<View> viewForHeader(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView&, int) { return nullptr; }
    // The default hands back the path it was given. The return type also lets an override name
    // another row or none.
    virtual std::optional<IndexPath> willSelectRow(TableView&, IndexPath p) { return p; }
    virtual void didSelectRow(TableView&, IndexPath) {}
    virtual void didDeselectRow(TableView&, IndexPath) {}
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, IndexPath) {}
    virtual bool shouldHighlightRow(TableView&, IndexPath) { return true; }
    // Returning nothing and returning an empty configuration differ: after nothing, swipeRow may
    // offer the data source's delete, while an empty configuration leaves the row with no actions
    // at all.
    virtual std::optional<SwipeActionsConfiguration> trailingSwipeActions(TableView&, IndexPath) {
        return std::nullopt;
    }
    // The leading side has no fallback, so nothing returned here means nothing is revealed.
    virtual std::optional<SwipeActionsConfiguration> leadingSwipeActions(TableView&, IndexPath) {
        return std::nullopt;
    }
    virtual std::optional<Menu> contextMenuForRow(TableView&, IndexPath) { return std::nullopt; }
};

} // namespace ui
