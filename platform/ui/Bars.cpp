/*
 * Implements a search bar composed of a text field and a button, two controls that draw themselves
 * and turn touches into selection changes, and the completion of a share sheet. The search bar
 * creates its children on first need and forwards their events to its own delegate, partly through
 * a bridge object and partly through control targets. The drawn controls keep an index within
 * range in their setters and send valueChanged only when a touch really changes it, not when code
 * sets it. The share sheet settles the outcome first, then dismisses itself if presented and
 * reports through its handler.
 */
#include "platform/ui/Bars.hpp"

#include <algorithm>

#include "platform/ui/Services.hpp"

namespace ui {

// Passes the field's editing to the search bar's delegate.
class SearchFieldBridge : public TextFieldDelegate {
  public:
    // The pointer back is plain because the bar owns this bridge through bridge_; a shared pointer
    // here would form a cycle that keeps both alive.
    explicit SearchFieldBridge(SearchBar* bar) : bar_(bar) {}
    bool respondsTo(Op op) const override {
        // The claimed operations are fixed, whatever the search bar's delegate answers. That
        // delegate can change at any time, so each method below looks it up and asks it again.
        return op == Op::shouldBeginEditing || op == Op::didBeginEditing || op == Op::didEndEditing ||
               op == Op::shouldChangeCharacters || op == Op::shouldReturn;
    }
    bool textFieldShouldBeginEditing(TextField&) override {
        auto d = bar_->delegate();
        // Editing is allowed unless a delegate that answers this operation refuses; no delegate
        // means yes.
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
        // Same rule as for beginning to edit: only an answering delegate can veto the change.
        return !d || !d->respondsTo(SearchBarDelegate::Op::shouldChangeText) ||
               d->shouldChangeText(*bar_, range, with);
    }
    bool textFieldShouldReturn(TextField&) override {
        if (auto d = bar_->delegate(); d && d->respondsTo(SearchBarDelegate::Op::searchButtonClicked))
            d->searchButtonClicked(*bar_);
        return true;
    }

  private:
    SearchBar* bar_;
};

SearchBar::SearchBar() {
    setBackgroundColor(Color{0.97, 0.97, 0.97, 1});
}

void SearchBar::build() {
    // field_ doubles as the "already built" mark, so any method may call build() first. The button
    // is made in the same pass, so after it both children exist.
    if (field_) return;
    field_ = make<TextField>();
    field_->setPlaceholder("Search");
    field_->setBackgroundColor(Color{118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12});
    field_->layer().setCornerRadius(10);
    field_->setAccessibilityIdentifier("searchField");
    bridge_ = std::make_shared<SearchFieldBridge>(this);
    field_->setDelegate(bridge_);
    // The bar owns the field and the button, and they hold these callbacks. Capturing a shared
    // pointer would make a cycle, so each callback locks a weak one and does nothing once the bar
    // is gone.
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
    // setShowsCancelButton may have run before the button existed; its stored choice is applied
    // here.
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

const std::string& SearchBar::text() const {
    // The return type is a reference, so the empty answer needs storage that outlives the call.
    // Reading the text does not build the field.
    static const std::string empty;
    return field_ ? field_->text() : empty;
}

void SearchBar::setText(std::string t) {
    searchTextField()->setText(std::move(t));
}

const std::string& SearchBar::placeholder() const {
    // The same text build() gives the field, so the answer does not change when the field is
    // created.
    static const std::string fallback = "Search";
    return field_ ? field_->placeholder() : fallback;
}

void SearchBar::setPlaceholder(std::string p) {
    searchTextField()->setPlaceholder(std::move(p));
}

void SearchBar::setShowsCancelButton(bool s, bool) {
    showsCancel_ = s;
    // Before the build there is no button to update; build() reads showsCancel_ later.
    if (cancel_) cancel_->setHidden(!s);
    setNeedsLayout();
}

bool SearchBar::becomeFirstResponder() {
    return searchTextField()->becomeFirstResponder();
}
bool SearchBar::resignFirstResponder() {
    // A field that was never built cannot hold the focus, so resigning succeeds.
    return field_ ? field_->resignFirstResponder() : true;
}

void SearchBar::layoutSubviews() {
    build();
    Rect b = bounds();
    // Lays out from the right edge inwards. For a bar 320 wide with a 60 wide button: right is
    // 312, the button starts at 252, right drops to 244, and the field spans 8 to 244, leaving a
    // gap of 8. In a very narrow bar the field's width stops at 0.
    double right = b.maxX() - 8;
    if (showsCancel_) {
        Size s = cancel_->intrinsicContentSize();
        cancel_->setFrame(Rect{right - s.width, b.midY() - s.height / 2, s.width, s.height});
        right -= s.width + 8;
    }
    field_->setFrame(Rect{8, b.midY() - 18, std::max(0.0, right - 8), 36});
}

// Segmented control ----------------------------------------------------------------------------------------

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {
    setOpaque(false);
}

void SegmentedControl::insertSegment(std::string title, int at) {
    at = std::clamp(at, 0, numberOfSegments());
    titles_.insert(titles_.begin() + at, std::move(title));
    // Keeps the same title selected when a segment goes in at or before it: with 1 selected,
    // inserting at 0 moves the selection to 2, inserting at 2 leaves it. noSegment is below any
    // clamped position, so it stays.
    if (selected_ >= at) ++selected_;
    invalidateIntrinsicContentSize();
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = noSegment;
    invalidateIntrinsicContentSize();
}

std::string SegmentedControl::titleForSegment(int i) const {
    return i >= 0 && i < numberOfSegments() ? titles_[i] : std::string();
}

void SegmentedControl::setTitle(std::string title, int i) {
    if (i >= 0 && i < numberOfSegments()) titles_[i] = std::move(title);
    invalidateIntrinsicContentSize();
}

void SegmentedControl::setSelectedSegmentIndex(int i) {
    // Any index out of range, noSegment included, clears the selection.
    selected_ = i >= 0 && i < numberOfSegments() ? i : noSegment;
    setNeedsDisplay();
}

Size SegmentedControl::intrinsicContentSize() const {
    double widest = 0;
    graphics::TextAttributes a;
    a.font = Font::systemFont(13, graphics::FontWeight::medium);
    for (auto& t : titles_)
        widest = std::max(widest, graphics::measureText(AttributedString(t, a)).width);
    // All segments share the width of the widest title plus 24: three titles of at most 40 give 64
    // * 3 = 192. An empty control counts as one segment and is 24 wide.
    return {(widest + 24) * std::max(1, numberOfSegments()), 32};
}

void SegmentedControl::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    ctx.setFillColor(Color{118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12});
    ctx.fill(Path::roundedRect(b, 8));
    int n = numberOfSegments();
    // The track is already drawn; leaving here avoids dividing by zero segments.
    if (n == 0) return;
    double w = b.width() / n;
    for (int i = 0; i < n; ++i) {
        Rect seg{b.minX() + i * w, b.minY(), w, b.height()};
        // The selected segment's plate is inset by 2 so the track shows around it, and it is
        // filled before the title so the text lies on top.
        if (i == selected_) {
            ctx.setFillColor(selectedTint_.value_or(Color{1, 1, 1, 1}));
            ctx.fill(Path::roundedRect(seg.insetBy(2, 2), 7));
        }
        graphics::TextAttributes a;
        a.font = Font::systemFont(13, i == selected_ ? graphics::FontWeight::semibold
                                                     : graphics::FontWeight::medium);
        a.foregroundColor = isEnabled() ? Color{0, 0, 0, 1} : systemColors::gray();
        AttributedString text(titles_[i], a);
        Size s = graphics::measureText(text);
        ctx.draw(text, Point{seg.midX() - s.width / 2, seg.midY() - s.height / 2});
    }
}

void SegmentedControl::touchesEnded(const std::vector<Touch>& touches) {
    Control::touchesEnded(touches);
    if (!isEnabled() || touches.empty() || numberOfSegments() == 0) return;
    Point p = touches.front().location(this);
    if (!bounds().contains(p)) return;
    // Divides the touch position by the segment width: 250 in a control 300 wide with three
    // segments gives 2.5, so index 2. The clamp keeps a touch at the very edge on an existing
    // segment.
    int index = std::clamp(static_cast<int>(p.x / (bounds().width() / numberOfSegments())), 0,
                           numberOfSegments() - 1);
    // Touching the selected segment again neither redraws nor sends an action.
    if (index == selected_) return;
    selected_ = index;
    setNeedsDisplay();
    sendActions(valueChanged);
}

std::string SegmentedControl::accessibilityText() const {
    // An explicit label wins; otherwise the titles are joined, as in "Day, Week".
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    std::string out;
    for (auto& t : titles_)
        out += (out.empty() ? "" : ", ") + t;
    return out;
}

// Page control ----------------------------------------------------------------------------------------------

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // Pulls the current page back when pages disappear: going from 5 pages to 3 with page 4
    // current gives 2. With no pages it rests at 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    invalidateIntrinsicContentSize();
}

void PageControl::setCurrentPage(int p) {
    current_ = std::clamp(p, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::draw(graphics::GraphicsContext& ctx, const Rect&) {
    if (pages_ == 0 || (hidesForSingle_ && pages_ == 1)) return;
    Rect b = bounds();
    double total = pages_ * 16.0;
    for (int i = 0; i < pages_; ++i) {
        ctx.setFillColor(i == current_ ? currentTint_.value_or(Color{0, 0, 0, 1}) : Color{0, 0, 0, 0.2});
        // Each dot is 8 wide in a slot of 16, and the row is centred. With three pages and a
        // middle of 100 the row starts at 76 and the dots at 80, 96 and 112.
        ctx.fillEllipse(Rect{b.midX() - total / 2 + i * 16.0 + 4, b.midY() - 4, 8, 8});
    }
}

void PageControl::touchesEnded(const std::vector<Touch>& touches) {
    Control::touchesEnded(touches);
    if (!isEnabled() || touches.empty() || pages_ == 0) return;
    // A tap right of the current dot goes forward one page, left of it back one.
    Point p = touches.front().location(this);
    // Centre of the current dot, from the same slots as draw(); a change to the spacing must be
    // made in both. With three pages, a middle of 100 and page 1 current it is 100 - 24 + 16 + 8 =
    // 100.
    double currentX = bounds().midX() - pages_ * 8.0 + current_ * 16.0 + 8;
    int next = std::clamp(current_ + (p.x > currentX ? 1 : -1), 0, pages_ - 1);
    // At the first or last page the clamp yields the same page, so no action is sent.
    if (next == current_) return;
    current_ = next;
    setNeedsDisplay();
    sendActions(valueChanged);
}

// Share sheet -----------------------------------------------------------------------------------------------

void ActivityViewController::viewDidLoad() {
    view()->setBackgroundColor(Color{0.95, 0.95, 0.97, 1});
    setPreferredContentSize(Size{320, 360});
}

void ActivityViewController::complete(std::optional<std::string> activityType) {
    // An excluded activity type ends like a cancel, as does no type at all.
    bool completed = activityType.has_value() &&
                     std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), *activityType) ==
                         excludedActivityTypes.end();
    if (completed && *activityType == "com.apple.UIKit.activity.CopyToPasteboard") {
        std::vector<std::string> texts;
        for (auto& item : items_) {
            // An item with both text and URL contributes only its text; one with just an image
            // contributes nothing.
            if (item.text)
                texts.push_back(*item.text);
            else if (item.url)
                texts.push_back(*item.url);
        }
        // Without this check, sharing only images would replace the pasteboard's contents with an
        // empty list.
        if (!texts.empty()) Pasteboard::general().setStrings(texts);
    }
    // finish captures copies, not this, so it stays valid if it runs after the controller is gone.
    auto handler = completionWithItemsHandler;
    auto self = selfController();
    auto finish = [handler, activityType, completed] {
        if (handler) handler(completed ? activityType : std::nullopt, completed);
    };
    // A presented sheet reports through the dismissal's completion; one that is not presented has
    // nothing to dismiss and reports at once.
    if (presentingViewController())
        dismiss(false, finish);
    else
        finish();
}

} // namespace ui
