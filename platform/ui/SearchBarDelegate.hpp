/*
 * Offers optional callbacks, each with a default body, so a delegate overrides just the ones it
 * needs. respondsTo says which ones it handles, and answeredBy works that set out from the class
 * type alone, without an instance. The base respondsTo answers false for every operation, so a
 * class that overrides a callback must override respondsTo too for it to be reported.
 */
#pragma once
// What a search bar asks and tells its delegate while its text is edited.
#include <string>

#include "platform/foundation/OpSet.hpp"
#include "platform/graphics/Text.hpp"

namespace ui {

class SearchBar;

class SearchBarDelegate {
  public:
    enum class Op {
        shouldBeginEditing,
        textDidBeginEditing,
        textDidEndEditing,
        textDidChange,
        shouldChangeText,
        searchButtonClicked,
        cancelButtonClicked
    };
    virtual ~SearchBarDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        // Pairs each operation with the method that stands for it. A new operation needs an
        // enumerator, a virtual method and an entry here, or the set will not report it.
        return foundation::OpSet<Op>{}
            .with(Op::shouldBeginEditing,
                  FOUNDATION_OVERRIDES(D, SearchBarDelegate, searchBarShouldBeginEditing))
            .with(Op::textDidBeginEditing,
                  FOUNDATION_OVERRIDES(D, SearchBarDelegate, searchBarTextDidBeginEditing))
            .with(Op::textDidEndEditing,
                  FOUNDATION_OVERRIDES(D, SearchBarDelegate, searchBarTextDidEndEditing))
            .with(Op::textDidChange, FOUNDATION_OVERRIDES(D, SearchBarDelegate, textDidChange))
            .with(Op::shouldChangeText, FOUNDATION_OVERRIDES(D, SearchBarDelegate, shouldChangeText))
            .with(Op::searchButtonClicked, FOUNDATION_OVERRIDES(D, SearchBarDelegate, searchButtonClicked))
            .with(Op::cancelButtonClicked, FOUNDATION_OVERRIDES(D, SearchBarDelegate, cancelButtonClicked));
    }
    // True by default, so a delegate that leaves this out does not veto editing.
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void textDidChange(SearchBar&, const std::string&) {}
    virtual bool shouldChangeText(SearchBar&, graphics::TextRange, const std::string&) { return true; }
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}
};

} // namespace ui
