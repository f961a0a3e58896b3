/*
 * Checks that each delegate protocol can tell from an implementer's type alone which of its
 * optional operations that type overrides. The answer is a set of operation values from
 * `answeredBy`, asked here for direct overrides, overrides inherited through a class in between,
 * and none. No implementer is ever created, so the bodies and return values below don't matter;
 * only the overriding does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"
#include "platform/ui/TextFieldDelegate.hpp"

using namespace ui;

namespace {

// Overrides two table operations and one scroll operation.
class ProtocolRows : public TableViewDelegate {
  public:
    double heightForRow(TableView&, IndexPath) override { return 60; }
    void didSelectRow(TableView&, IndexPath) override {}
    void scrollViewDidScroll(ScrollView&) override {}
};

// One more, through a class in between.
class MoreRows : public ProtocolRows {
  public:
    bool shouldHighlightRow(TableView&, IndexPath) override { return false; }
};

class Field : public TextFieldDelegate {
  public:
    bool textFieldShouldReturn(TextField&) override { return true; }
};

} // namespace

TEST(DelegateProtocols, AnswerExactlyWhatTheImplementerOverrides) {
    using Op = TableViewDelegate::TableOp;
    // Being constexpr, the set must be computable at compile time, so a wrong answer in the
    // static_assert breaks the build before a test can run.
    constexpr auto rows = TableViewDelegate::answeredBy<ProtocolRows>();
    static_assert(rows.contains(Op::heightForRow) && rows.contains(Op::didSelectRow));
    struct Case {
        Op op;
        bool rows, moreRows;
    };
    // MoreRows must also answer for the first two, which it only inherits. The third tells the two
    // classes apart, and neither class overrides the last two.
    for (Case c : std::vector<Case>{{Op::heightForRow, true, true},
                                    {Op::didSelectRow, true, true},
                                    {Op::shouldHighlightRow, false, true},
                                    {Op::willSelectRow, false, false},
                                    {Op::trailingSwipeActions, false, false}}) {
        EXPECT_EQ(TableViewDelegate::answeredBy<ProtocolRows>().contains(c.op), c.rows)
            << static_cast<int>(c.op);
        EXPECT_EQ(TableViewDelegate::answeredBy<MoreRows>().contains(c.op), c.moreRows)
            << static_cast<int>(c.op);
    }
    // The scroll operations are answered through the scroll-view protocol's own set.
    EXPECT_TRUE(ScrollViewDelegate::answeredBy<ProtocolRows>().contains(ScrollViewDelegate::Op::didScroll));
    EXPECT_FALSE(
        ScrollViewDelegate::answeredBy<ProtocolRows>().contains(ScrollViewDelegate::Op::didEndDecelerating));
    EXPECT_TRUE(CollectionViewDelegate::answeredBy<CollectionViewDelegate>().empty());
    // Comparing whole sets also catches an operation reported without an override.
    EXPECT_EQ(TextFieldDelegate::answeredBy<Field>(),
              foundation::OpSet<TextFieldDelegate::Op>{TextFieldDelegate::Op::shouldReturn});
}
