#pragma once
// What a saved-conversion row tells the list: its lock and its selection circle were tapped.
class BookmarkDefaultCell;

class BookmarkDefaultCellDelegate {
  public:
    virtual ~BookmarkDefaultCellDelegate() = default;
    virtual void lockButtonTapped() = 0;
    virtual void selectionButtonTapped(BookmarkDefaultCell& cell) = 0;
};
