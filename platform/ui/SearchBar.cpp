/*
 * Makes the search field and cancel button when first needed and passes their events to the search
 * bar's delegate. Editing and the return key go through a bridge object set as the field's
 * delegate, while text changes and cancel taps come through control targets. The first layout, or
 * a call that needs a child, runs build(); reading the text or placeholder does not.
 */
#include "platform/ui/SearchBar.hpp"

#include "platform/foundation/StringTable.hpp"
#include <algorithm>

namespace ui {

// Passes the field's editing to the search bar's delegate.
class SearchFieldBridge : public TextFieldDelegate {
  public:
    explicit SearchFieldBridge(SearchBar* bar) : bar_(bar) {}
    // Says yes to all the methods overridden here, whatever the bar's delegate implements; each of
    // them asks that delegate when called, so it may be replaced at any time.
    bool respondsTo(Op op) const override { return answeredBy<SearchFieldBridge>().contains(op); }
    bool textFieldShouldBeginEditing(TextField&) override {
        auto d = bar_->delegate();
        // Editing is allowed unless a delegate that answers this refuses.
        return !d || !d->respondsTo(SearchBarDelegate::Op::shouldBeginEditing) ||
               d->searchBarShouldBeginEditing(*bar_);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (auto d = bar_->delegate(); d && d->respondsTo(SearchBarDelegate::Op::textDidBeginEditing))
            d->searchBarTextDidBeginEditing(*bar_);
    }
    void textFieldDidEndEditing(TextField&) override {
        if (auto d = bar_->delegate(); d && d->respondsTo(SearchBarDelegate::Op::textDidEndEditing))
            d->searchBarTextDidEndEditing(*bar_);
    }
    bool shouldChangeCharacters(TextField&, graphics::TextRange range, const std::string& with) override {
        auto d = bar_->delegate();
        // The same rule: without an answer the change goes through.
        return !d || !d->respondsTo(SearchBarDelegate::Op::shouldChangeText) ||
               d->shouldChangeText(*bar_, range, with);
    }
    bool textFieldShouldReturn(TextField&) override {
        if (auto d = bar_->delegate(); d && d->respondsTo(SearchBarDelegate::Op::searchButtonClicked))
            d->searchButtonClicked(*bar_);
        return true;
    }

  private:
    // Not owning, since the bar holds the bridge; it must not be used after the bar is gone.
    SearchBar* bar_;
};

// No children yet: build() needs a weak pointer to this view, which cannot be had during
// construction.
SearchBar::SearchBar() {
    setBackgroundColor(Color{0.97, 0.97, 0.97, 1});
}

void SearchBar::build() {
    // Both children are made in one pass, so a field that exists means a cancel button too.
    if (field_) return;
    field_ = make<TextField>();
    field_->setPlaceholder(foundation::T("Search"));
    field_->setBackgroundColor(Color{118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12});
    field_->layer().setCornerRadius(10);
    field_->setAccessibilityIdentifier("searchField");
    // Kept in a member so the bridge lives as long as the bar, whatever hold the field has on it.
    bridge_ = std::make_shared<SearchFieldBridge>(this);
    field_->setDelegate(bridge_);
    // The bar owns both controls, so their callbacks must not own the bar.
    std::weak_ptr<View> weak = weakSelf();
    field_->addTarget(
        [weak](Control& c) {
            auto self = std::static_pointer_cast<SearchBar>(weak.lock());
            if (!self) return;
            if (auto d = self->delegate(); d && d->respondsTo(SearchBarDelegate::Op::textDidChange))
                d->textDidChange(*self, static_cast<TextField&>(c).text());
        },
        editingChanged);
    addSubview(field_);
    cancel_ = make<Button>(Button::Type::system);
    cancel_->setTitle(std::string("Cancel"), stateNormal);
    cancel_->setAccessibilityIdentifier("searchCancel");
    // Takes up a choice made before the button existed.
    cancel_->setHidden(!showsCancel_);
    cancel_->addTarget(
        [weak](Control&) {
            auto self = std::static_pointer_cast<SearchBar>(weak.lock());
            if (!self) return;
            if (auto d = self->delegate(); d && d->respondsTo(SearchBarDelegate::Op::cancelButtonClicked))
                d->cancelButtonClicked(*self);
        },
        touchUpInside);
    addSubview(cancel_);
}

std::shared_ptr<TextField> SearchBar::searchTextField() {
    build();
    return field_;
}

std::shared_ptr<Button> SearchBar::cancelButton() {
    build();
    return cancel_;
}

// A reference is returned, so the empty text must be a static that outlives the call.
const std::string& SearchBar::text() const {
    static const std::string empty;
    return field_ ? field_->text() : empty;
}

void SearchBar::setText(std::string t) {
    searchTextField()->setText(std::move(t));
}

const std::string& SearchBar::placeholder() const {
    static const std::string fallback = "Search";
    return field_ ? field_->placeholder() : fallback;
}

void SearchBar::setPlaceholder(std::string p) {
    searchTextField()->setPlaceholder(std::move(p));
}

// The flag is kept for build() and layout, as there may be no button yet. The second argument is
// not used: the change is immediate.
void SearchBar::setShowsCancelButton(bool s, bool) {
    showsCancel_ = s;
    if (cancel_) cancel_->setHidden(!s);
    setNeedsLayout();
}

bool SearchBar::becomeFirstResponder() {
    return searchTextField()->becomeFirstResponder();
}
// With no field there is no focus to give up, so this succeeds without building one.
bool SearchBar::resignFirstResponder() {
    return field_ ? field_->resignFirstResponder() : true;
}

// The button is placed from the right and the field takes the rest. In a width of 375 with a
// button 50 wide, the button starts at 317 and the field runs from 8 to 309.
void SearchBar::layoutSubviews() {
    build();
    Rect b = bounds();
    double right = b.maxX() - 8;
    if (showsCancel_) {
        Size s = cancel_->intrinsicContentSize();
        cancel_->setFrame(Rect{right - s.width, b.midY() - s.height / 2, s.width, s.height});
        right -= s.width + 8;
    }
    // In a very narrow bar the width stops at zero instead of going negative.
    field_->setFrame(Rect{8, b.midY() - 18, std::max(0.0, right - 8), 36});
}

} // namespace ui
