#pragma once
// The converter the list was opened from, as far as the list's value editor needs it: the
// converter panel's two cursors, hidden while a value is typed in the list (both editors answer
// the same keyboard), and its expression line, which tells how to put the cursors back.
#include <memory>

#include "platform/ui/View.hpp"

class BookmarksVCConverter {
  public:
    virtual ~BookmarksVCConverter() = default;
    virtual std::shared_ptr<ui::View> cursorView() const = 0;
    virtual std::shared_ptr<ui::View> cursorViewSmall() const = 0;
    virtual std::shared_ptr<ui::View> inputExpressionLabel() const = 0;
};
