/*
 * Gives a collection view a set of optional callbacks, with default bodies so that an implementer
 * overrides just what it needs. A default looks the same to the caller as a real answer, so
 * respondsTo tells which callbacks were supplied, and answeredBy works that out from the overrides
 * of the implementing class. The base respondsTo is false for every operation, so a class that
 * overrides a callback but not respondsTo does not report it.
 */
#pragma once
// What a collection view asks and tells its delegate: sizes, insets and spacing of the flow
// layout, selection, highlight, display and context menus.
#include <optional>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/ScrollViewDelegate.hpp"

namespace ui {

class CollectionView;

class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    // A separate enum type lets respondsTo be overloaded beside the scroll view delegate's
    // version. The using declaration below keeps the inherited overloads visible, since declaring
    // respondsTo here would otherwise hide them.
    enum class CollectionOp {
        sizeForItem,
        insetForSection,
        minimumLineSpacing,
        minimumInteritemSpacing,
        didSelectItem,
        didDeselectItem,
        shouldSelectItem,
        willDisplayCell,
        didEndDisplayingCell,
        contextMenuForItem,
        didHighlightItem,
        didUnhighlightItem,
        referenceSizeForHeader,
        referenceSizeForFooter
    };
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(CollectionOp) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<CollectionOp> answeredBy() {
        // A new callback needs both an enumerator and an entry here, or its override goes
        // unreported. A class that overrides sizeForItem and didSelectItem alone gets a set of
        // those two.
        return foundation::OpSet<CollectionOp>{}
            .with(CollectionOp::sizeForItem, FOUNDATION_OVERRIDES(D, CollectionViewDelegate, sizeForItem))
            .with(CollectionOp::insetForSection,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, insetForSection))
            .with(CollectionOp::minimumLineSpacing,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, minimumLineSpacing))
            .with(CollectionOp::minimumInteritemSpacing,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, minimumInteritemSpacing))
            .with(CollectionOp::didSelectItem, FOUNDATION_OVERRIDES(D, CollectionViewDelegate, didSelectItem))
            .with(CollectionOp::didDeselectItem,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, didDeselectItem))
            .with(CollectionOp::shouldSelectItem,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, shouldSelectItem))
            .with(CollectionOp::willDisplayCell,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, willDisplayCell))
            .with(CollectionOp::didEndDisplayingCell,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, didEndDisplayingCell))
            .with(CollectionOp::contextMenuForItem,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, contextMenuForItem))
            .with(CollectionOp::didHighlightItem,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, didHighlightItem))
            .with(CollectionOp::didUnhighlightItem,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, didUnhighlightItem))
            .with(CollectionOp::referenceSizeForHeader,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, referenceSizeForHeader))
            .with(CollectionOp::referenceSizeForFooter,
                  FOUNDATION_OVERRIDES(D, CollectionViewDelegate, referenceSizeForFooter));
    }
    using ScrollViewDelegate::respondsTo;
    // Equal to the default itemSize of FlowLayout, but fixed: with a layout set to 80 by 80 this
    // still answers 50 by 50, so respondsTo has to be asked before this answer is preferred.
    virtual Size sizeForItem(CollectionView&, IndexPath) { return {50, 50}; }
    virtual EdgeInsets insetForSection(CollectionView&, int) { return {}; }
    // Here too the 10 points ignore what the layout was set to; the same holds for the spacing
    // between items below.
    virtual double minimumLineSpacing(CollectionView&, int) { return 10; }
    virtual double minimumInteritemSpacing(CollectionView&, int) { return 10; }
    virtual void didSelectItem(CollectionView&, IndexPath) {}
    virtual void didDeselectItem(CollectionView&, IndexPath) {}
    // Allows selection unless overridden.
    virtual bool shouldSelectItem(CollectionView&, IndexPath) { return true; }
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, IndexPath) {}
    // An empty answer means the item has no menu.
    virtual std::optional<Menu> contextMenuForItem(CollectionView&, IndexPath) { return std::nullopt; }
    virtual void didHighlightItem(CollectionView&, IndexPath) {}
    virtual void didUnhighlightItem(CollectionView&, IndexPath) {}
    // Only the height counts when scrolling vertically, only the width when horizontally.
    virtual Size referenceSizeForHeader(CollectionView&, int /*section*/) { return {}; }
    // A zero size means no footer: the data source is asked for the view when the size is not
    // zero.
    virtual Size referenceSizeForFooter(CollectionView&, int /*section*/) { return {}; }
};

} // namespace ui
