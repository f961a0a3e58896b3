#pragma once
// What a collection view asks its data source: sections, items, cells, headers and footers, moves.
#include <memory>
#include <string>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/CollectionReusableView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/IndexPath.hpp"

namespace ui {

class CollectionView;

class CollectionViewDataSource {
  public:
    enum class Op { numberOfSections, viewForSupplementaryElement, canMoveItem, moveItem };
    virtual ~CollectionViewDataSource() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::numberOfSections, FOUNDATION_OVERRIDES(D, CollectionViewDataSource, numberOfSections))
            .with(Op::viewForSupplementaryElement,
                  FOUNDATION_OVERRIDES(D, CollectionViewDataSource, viewForSupplementaryElement))
            .with(Op::canMoveItem, FOUNDATION_OVERRIDES(D, CollectionViewDataSource, canMoveItem))
            .with(Op::moveItem, FOUNDATION_OVERRIDES(D, CollectionViewDataSource, moveItem));
    }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath) = 0;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual bool canMoveItem(CollectionView&, IndexPath) { return false; }
    virtual void moveItem(CollectionView&, IndexPath, IndexPath) {}
    // A header or footer for the section (indexPath.item is 0); asked when its reference size is not zero.
    virtual std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/, IndexPath) {
        return nullptr;
    }
};

} // namespace ui
