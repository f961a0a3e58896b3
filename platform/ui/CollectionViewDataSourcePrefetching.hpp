#pragma once
// Told ahead of which items are about to scroll into view, so their expensive parts (images) can be
// prepared, and which of those are no longer needed.
#include <vector>

#include "platform/ui/IndexPath.hpp"

namespace ui {

class CollectionView;

class CollectionViewDataSourcePrefetching {
  public:
    virtual ~CollectionViewDataSourcePrefetching() = default;
    virtual void prefetchItems(CollectionView&, const std::vector<IndexPath>& paths) = 0;
    // Items told of before that left the prefetch band without being shown.
    virtual void cancelPrefetching(CollectionView&, const std::vector<IndexPath>&) {}
};

} // namespace ui
