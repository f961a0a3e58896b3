#pragma once
// What a locked row tells the list: its closed lock was tapped.
class BookmarkPrivateCellDelegate {
  public:
    virtual ~BookmarkPrivateCellDelegate() = default;
    virtual void unlockButtonTapped() = 0;
};
