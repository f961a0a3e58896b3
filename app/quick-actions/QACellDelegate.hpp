/*
 * Lets a tile tell its owner that its edit button was tapped.
 */
#pragma once
// The tile's edit button, reported to the list screen.
#include "platform/foundation/OpSet.hpp"

class QACell;

class QACellDelegate {
  public:
    enum class Op { editCellWithSender };

    virtual ~QACellDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    virtual void editCellWithSender(QACell&) {}

    // Builds the set of calls that D overrides, for use in its respondsTo. Overriding
    // editCellWithSender alone isn't enough: respondsTo answers false by default, and QACell asks
    // it first.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}.with(Op::editCellWithSender,
                                            FOUNDATION_OVERRIDES(D, QACellDelegate, editCellWithSender));
    }
};
