/*
 * Gives a section header or footer its reuse identifier and a count of its reuses, and defines the
 * names of the two kinds. Reuse enters through a private method open to the pool class as a
 * friend, which then calls the hook that subclasses override.
 */
#pragma once
// Section headers and footers of a collection view, reused by kind and identifier like cells.
#include <string>

#include "platform/ui/View.hpp"

namespace ui {

template <class V> class ReusableViews;

class CollectionReusableView : public View {
  public:
    explicit CollectionReusableView(std::string reuseIdentifier = {})
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}
    int reuseCount() const { return reuseCount_; }

  private:
    template <class V> friend class ReusableViews;
    // The count goes up first, so an override of prepareForReuse() already sees the new number.
    void willBeReused() {
        ++reuseCount_;
        prepareForReuse();
    }
    std::string reuseIdentifier_;
    int reuseCount_ = 0;
};

inline const std::string collectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string collectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

} // namespace ui
