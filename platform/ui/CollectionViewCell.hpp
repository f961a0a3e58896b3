/*
 * Holds a cell's selection and highlight flags, its reuse identifier and a content view made on
 * demand. The friend ReusableViews can reach willBeReused, which clears the flags and then calls
 * prepareForReuse, where a subclass resets its own content.
 */
#pragma once
// An item of a collection view: a content view, selection and highlight.
#include <memory>
#include <string>

#include "platform/ui/View.hpp"

namespace ui {

template <class V> class ReusableViews;

class CollectionViewCell : public View {
  public:
    explicit CollectionViewCell(std::string reuseIdentifier = {})
        : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView();
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) {
        selected_ = s;
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) {
        highlighted_ = h;
        setNeedsDisplay();
    }
    virtual void prepareForReuse() {}
    void layoutSubviews() override;

  private:
    template <class V> friend class ReusableViews;
    void willBeReused() {
        // The flags are written directly, so overrides of setSelected and setHighlighted do not
        // run and no redraw is requested here.
        selected_ = highlighted_ = false;
        prepareForReuse();
    }
    std::string reuseIdentifier_;
    std::shared_ptr<View> content_;
    bool selected_ = false, highlighted_ = false;
};

} // namespace ui
