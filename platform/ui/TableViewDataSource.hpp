/*
 * Describes a table's content through two required calls, numberOfRows and cellForRow, and a set
 * of optional ones that have working defaults. respondsTo answers false here, so a class that
 * overrides an optional method must override respondsTo as well; otherwise swipeRow, for one,
 * passes the method by. answeredBy works out the set to answer with from the implementing class's
 * type.
 */
#pragma once
// What a table view asks its data source: sections, rows, cells, titles, editing and moves.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace ui {

class TableView;

class TableViewDataSource {
  public:
    enum class Op {
        numberOfSections,
        titleForHeader,
        titleForFooter,
        canEditRow,
        canMoveRow,
        commitEditing,
        moveRow,
        sectionIndexTitles
    };
    virtual ~TableViewDataSource() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        // Pairs each operation with the method of the same name. A new optional method needs both
        // an enumerator and an entry here, or respondsTo cannot report it.
        return foundation::OpSet<Op>{}
            .with(Op::numberOfSections, FOUNDATION_OVERRIDES(D, TableViewDataSource, numberOfSections))
            .with(Op::titleForHeader, FOUNDATION_OVERRIDES(D, TableViewDataSource, titleForHeader))
            .with(Op::titleForFooter, FOUNDATION_OVERRIDES(D, TableViewDataSource, titleForFooter))
            .with(Op::canEditRow, FOUNDATION_OVERRIDES(D, TableViewDataSource, canEditRow))
            .with(Op::canMoveRow, FOUNDATION_OVERRIDES(D, TableViewDataSource, canMoveRow))
            .with(Op::commitEditing, FOUNDATION_OVERRIDES(D, TableViewDataSource, commitEditing))
            .with(Op::moveRow, FOUNDATION_OVERRIDES(D, TableViewDataSource, moveRow))
            .with(Op::sectionIndexTitles, FOUNDATION_OVERRIDES(D, TableViewDataSource, sectionIndexTitles));
    }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
    // One section unless overridden, so a source with just the two required methods describes a
    // single-section table.
    virtual int numberOfSections(TableView&) { return 1; }
    virtual std::optional<std::string> titleForHeader(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView&, int) { return std::nullopt; }
    // Matches swipeRow, which takes a source that does not answer canEditRow as allowing edits. A
    // delete is still offered only if commitEditing is answered.
    virtual bool canEditRow(TableView&, IndexPath) { return true; }
    virtual bool canMoveRow(TableView&, IndexPath) { return false; }
    enum class EditingStyle { none, deleteStyle, insert };
    virtual void commitEditing(TableView&, EditingStyle, IndexPath) {}
    virtual void moveRow(TableView&, IndexPath, IndexPath) {}
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
};

} // namespace ui
