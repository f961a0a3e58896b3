/*
 * Declares three bar controls and a share sheet, along with the state each keeps between events.
 * The search bar is a view around a lazily built text field and cancel button, and talks to a
 * weakly held delegate whose operations are optional. The segmented and page controls hold just
 * counts, indexes and tints, draw from them, and report touches as control actions. The share
 * sheet holds its items until complete() is called with the chosen activity or none.
 */
#pragma once
// The search bar, segmented control and page control, and the share sheet (activity view
// controller) that hands items to the desktop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.hpp"
#include "platform/ui/ViewController.hpp"

namespace ui {

class SearchBar;

// Optional operations for the owner of a search bar. The bar calls one only when respondsTo
// confirms it, so an implementer must override respondsTo along with the operations it wants.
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
    virtual bool respondsTo(Op) const { return false; }
    // True lets editing begin, the same result as when the operation is not answered.
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void textDidChange(SearchBar&, const std::string&) {}
    // Asked before an edit is applied; false keeps the text as it is. textDidChange comes from the
    // field's editingChanged event instead.
    virtual bool shouldChangeText(SearchBar&, graphics::TextRange, const std::string&) { return true; }
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}
};

// The children may not exist yet: methods that need them build them, while the const getters fall
// back to defaults.
class SearchBar : public View {
  public:
    SearchBar();
    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string p);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool s, bool animated = false);
    // Held weakly, so the caller must keep the delegate alive; once it is gone, delegate() answers
    // null and the bar acts as if none were set.
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    // Builds the children if needed, so the result is not null; the same goes for cancelButton().
    std::shared_ptr<TextField> searchTextField();
    std::shared_ptr<Button> cancelButton();
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // The bar takes the focus only by passing it on: becomeFirstResponder hands the request to the
    // text field.
    bool canBecomeFirstResponder() const override { return true; }
    Size intrinsicContentSize() const override { return {View::noIntrinsicMetric, 56}; }
    void layoutSubviews() override;

  private:
    void build();
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    // Kept here so the bridge lives as long as the bar it points back to.
    std::shared_ptr<class SearchFieldBridge> bridge_;
    // Remembers the choice even before the button exists, and decides whether layout reserves room
    // for it.
    bool showsCancel_ = false;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

// A row of equally wide titles with at most one selected; selected_ is either a valid index or
// noSegment.
class SegmentedControl : public Control {
  public:
    // Lies below every valid index, so comparisons with a position treat it as "before the first".
    static constexpr int noSegment = -1;
    explicit SegmentedControl(std::vector<std::string> titles = {});
    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    void insertSegment(std::string title, int at);
    void removeAllSegments();
    std::string titleForSegment(int index) const;
    void setTitle(std::string title, int index);
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    std::optional<Color> selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(std::optional<Color> c) {
        selectedTint_ = c;
        setNeedsDisplay();
    }
    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }

  private:
    std::vector<std::string> titles_;
    int selected_ = noSegment;
    // Unset means the selected plate is drawn white.
    std::optional<Color> selectedTint_;
};

// A row of dots for the pages. current_ stays within 0 and pages_ - 1, or at 0 when there are no
// pages.
class PageControl : public Control {
  public:
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int p);
    bool hidesForSinglePage() const { return hidesForSingle_; }
    void setHidesForSinglePage(bool h) {
        hidesForSingle_ = h;
        setNeedsDisplay();
    }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) {
        currentTint_ = c;
        setNeedsDisplay();
    }
    // One slot of 16 per page plus 8 to spare: three pages ask for 56. The width does not depend
    // on hidesForSingle_.
    Size intrinsicContentSize() const override { return {std::max(0, pages_) * 16.0 + 8, 26}; }
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  private:
    int pages_ = 0, current_ = 0;
    // Affects drawing only; a hidden single dot still takes up its intrinsic size.
    bool hidesForSingle_ = false;
    std::optional<Color> currentTint_;
};

// The share sheet: the items to share; the host (or a test) picks an activity.
class ActivityViewController : public ViewController {
  public:
    // The fields are independent and each may be missing; copying to the pasteboard prefers text
    // over url.
    struct Item {
        std::optional<std::string> text;
        std::optional<std::string> url;
        std::optional<graphics::Image> image;
    };
    explicit ActivityViewController(std::vector<Item> items) : items_(std::move(items)) {}
    const std::vector<Item>& activityItems() const { return items_; }
    // Checked when complete() is called, so it can be changed until then; choosing a listed type
    // counts as a cancel.
    std::vector<std::string> excludedActivityTypes;
    // activity type, completed, returned items, error text.
    std::function<void(std::optional<std::string>, bool)> completionWithItemsHandler;
    // Performs an activity ("com.apple.UIKit.activity.CopyToPasteboard" copies the text items to
    // the pasteboard) and dismisses; none cancels.
    void complete(std::optional<std::string> activityType);
    void viewDidLoad() override;

  private:
    std::vector<Item> items_;
};

} // namespace ui
