/*
 * Keeps a list of titles and one selected index, draws equal-width segments and turns a finished
 * touch into a new selection. Drawing and hit testing both divide the width by the number of
 * segments, so the two must change together. The selected index is either noSegment or a valid
 * position in the titles, and the methods that edit the list or the index keep it so.
 */
#include "platform/ui/SegmentedControl.hpp"

#include <algorithm>

#include "platform/graphics/Font.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/SystemColors.hpp"

namespace ui {

using graphics::AttributedString;
using graphics::Font;

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {
    setOpaque(false);
}

void SegmentedControl::insertSegment(std::string title, int at) {
    at = std::clamp(at, 0, numberOfSegments());
    titles_.insert(titles_.begin() + at, std::move(title));
    // An insertion at or before the selected segment moves it one place on, so the index follows:
    // with 1 selected, inserting at 0 gives 2. noSegment is below any clamped position and stays.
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
    // An index out of range clears the selection. No valueChanged is sent from here.
    selected_ = i >= 0 && i < numberOfSegments() ? i : noSegment;
    setNeedsDisplay();
}

Size SegmentedControl::intrinsicContentSize() const {
    double widest = 0;
    graphics::TextAttributes a;
    a.font = Font::systemFont(13, graphics::FontWeight::medium);
    for (auto& t : titles_)
        widest = std::max(widest, graphics::measureText(AttributedString(t, a)).width);
    // Every segment is as wide as the widest title plus 24: a widest title of 40 in three segments
    // gives 192. An empty control still asks for one segment's width.
    return {(widest + 24) * std::max(1, numberOfSegments()), 32};
}

void SegmentedControl::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    ctx.setFillColor(Color{118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12});
    ctx.fill(Path::roundedRect(b, 8));
    int n = numberOfSegments();
    // The background is already drawn; leaving here also avoids dividing by zero below.
    if (n == 0) return;
    double w = b.width() / n;
    for (int i = 0; i < n; ++i) {
        Rect seg{b.minX() + i * w, b.minY(), w, b.height()};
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
    // In a control 300 wide with three segments, x = 250 gives 2.5 and so segment 2. The clamp
    // keeps a result of 3 at the right edge from getting through.
    int index = std::clamp(static_cast<int>(p.x / (bounds().width() / numberOfSegments())), 0,
                           numberOfSegments() - 1);
    if (index == selected_) return;
    // Stored before the actions go out, so a listener reads the new index.
    selected_ = index;
    setNeedsDisplay();
    sendActions(valueChanged);
}

std::string SegmentedControl::accessibilityText() const {
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    std::string out;
    for (auto& t : titles_)
        out += (out.empty() ? "" : ", ") + t;
    return out;
}

} // namespace ui
