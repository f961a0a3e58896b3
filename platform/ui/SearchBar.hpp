/*
 * A bar that wraps a text field and a cancel button, both made on first need, and forwards text,
 * placeholder and focus to the field.
 */
#pragma once
// The search bar: a search field, an optional cancel button and a delegate.
#include <memory>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/SearchBarDelegate.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class SearchBar : public View {
  public:
    SearchBar();
    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string p);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool s, bool animated = false);
    // Held weakly: the caller must keep the delegate alive, or its callbacks stop.
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    // This and cancelButton() build the children if needed, so they can be set up before the first
    // layout.
    std::shared_ptr<TextField> searchTextField();
    std::shared_ptr<Button> cancelButton();
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canBecomeFirstResponder() const override { return true; }
    // The height leaves 10 points above and below the field, which is 36 high.
    Size intrinsicContentSize() const override { return {View::noIntrinsicMetric, 56}; }
    void layoutSubviews() override;

  private:
    void build();
    // Null until build() has run, so code that does not call it first must check.
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<class SearchFieldBridge> bridge_;
    bool showsCancel_ = false;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

} // namespace ui
