#pragma once
// The interface file "BookmarkVC": the list's table and its empty label inside the screen's container.
#include <memory>

#include "platform/ui/View.hpp"

class BookmarksVC;

struct BookmarksVCInterface {
    static std::shared_ptr<ui::View> build(BookmarksVC& owner);
};
