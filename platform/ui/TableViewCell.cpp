/*
 * Draws and lays out one table row. Labels and the image are made on first request and live in a
 * content view, which layoutSubviews narrows to leave room for the accessory. The selection fill,
 * separator, built-in accessory and reorder grip are not views but are painted by draw, from state
 * that is partly set by the table. Changes to that state therefore need a redraw, and changes to
 * the subviews a new layout.
 */
#include "platform/ui/TableViewCell.hpp"

#include <algorithm>

#include "platform/ui/SystemColors.hpp"

namespace ui {

TableViewCell::TableViewCell(Style style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    content_ = make<View>();
    setBackgroundColor(Color{1, 1, 1, 1});
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!text_) {
        text_ = make<Label>();
        content_->addSubview(text_);
        setNeedsLayout();
    }
    return text_;
}

// Null for the default style, so callers must check. The style also fixes the look: grey for
// value1, black for the others, and a 12 point font for subtitle.
std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == Style::defaultStyle) return nullptr;
    if (!detail_) {
        detail_ = make<Label>();
        detail_->setTextColor(style_ == Style::value1 ? systemColors::gray() : Color{0, 0, 0, 1});
        if (style_ == Style::subtitle) detail_->setFont(Font::systemFont(12));
        content_->addSubview(detail_);
        setNeedsLayout();
    }
    return detail_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!image_) {
        image_ = make<ImageView>();
        image_->setContentMode(ContentMode::scaleAspectFit);
        content_->addSubview(image_);
        setNeedsLayout();
    }
    return image_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool s, bool) {
    selected_ = s;
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool h, bool) {
    highlighted_ = h;
    setNeedsDisplay();
}

// Clears these two flags only; texts, image and accessory stay from the former row until the data
// source or an override replaces them.
void TableViewCell::prepareForReuse() {
    selected_ = highlighted_ = false;
}

void TableViewCell::layoutSubviews() {
    // The content view is attached at layout, not in the constructor; index 0 keeps it behind an
    // accessory view added earlier.
    if (content_->superview().get() != this) insertSubview(content_, 0);
    Rect b = bounds();
    // In a 320 wide cell, a 50 wide accessory view takes 66, so the content ends at 254, just
    // where the accessory starts, with 16 left after it.
    double accessoryWidth = accessoryView_                      ? accessoryView_->frame().width() + 16
                            : accessory_ != AccessoryType::none ? 32
                                                                : 0;
    if (accessoryView_) {
        Rect f = accessoryView_->frame();
        accessoryView_->setFrame(
            Rect{b.maxX() - 16 - f.width(), b.midY() - f.height() / 2, f.width(), f.height()});
    }
    content_->setFrame(Rect{0, 0, b.width() - accessoryWidth, b.height()});
    Rect c = content_->bounds();
    double x = 16;
    // An image view without an image takes no room. In a 44 high cell the image is 29 square and
    // text starts at 16 + 29 + 15 = 60.
    if (image_ && image_->image()) {
        double side = std::min(29.0, c.height() - 8);
        image_->setFrame(Rect{x, c.midY() - side / 2, side, side});
        x += side + 15;
    }
    double right = c.maxX() - 16;
    // Both labels are stacked and centred as one block: heights of 20 and 14 in a 44 high cell
    // start at 5 and 25. With just one label made, the code below applies.
    if (style_ == Style::subtitle && text_ && detail_) {
        Size t = text_->intrinsicContentSize(), d = detail_->intrinsicContentSize();
        double top = c.midY() - (t.height + d.height) / 2;
        text_->setFrame(Rect{x, top, right - x, t.height});
        detail_->setFrame(Rect{x, top + t.height, right - x, d.height});
        return;
    }
    // The detail takes its natural width first and the title gets the rest. With a right limit of
    // 304 and a 60 wide detail, the detail starts at 244 and the title must end by 236.
    if (detail_ && style_ == Style::value1) {
        Size d = detail_->intrinsicContentSize();
        detail_->setFrame(Rect{right - d.width, 0, d.width, c.height()});
        right -= d.width + 8;
    }
    // A long detail can push the limit left of x, so the width is held at zero or more.
    if (text_) text_->setFrame(Rect{x, 0, std::max(0.0, right - x), c.height()});
}

// The selection fill covers the whole cell, so it is painted first; the separator, accessory and
// grip would vanish under it otherwise.
void TableViewCell::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    if ((selected_ || highlighted_) && selectionStyle_ != SelectionStyle::none) {
        // The cell's own selected background when it sets one (a clear one leaves the cell as it
        // is), else the platform's grey.
        const Color fill = selectedBackground_
                               ? selectedBackground_->backgroundColor().value_or(Color{0, 0, 0, 0})
                               : Color{0.82, 0.82, 0.84, 1};
        if (fill.alpha > 0) {
            ctx.setFillColor(fill);
            ctx.fill(b);
        }
    }
    // A hairline along the bottom edge, inside the cell: with a left inset of 16 and none on the
    // right, it runs from 16 to 320 in a 320 wide cell.
    if (separator_) {
        ctx.setFillColor(*separator_);
        ctx.fill(Rect{b.minX() + separatorInset_.left, b.maxY() - 0.5,
                      b.width() - separatorInset_.left - separatorInset_.right, 0.5});
    }
    // Both symbols fit in the 32 wide strip that layoutSubviews keeps free of content.
    if (accessory_ == AccessoryType::disclosureIndicator)
        graphics::drawSymbol(ctx.cairo(), "chevron.right", Rect{b.maxX() - 28, b.midY() - 7, 14, 14},
                             Color{0.77, 0.77, 0.78, 1});
    else if (accessory_ == AccessoryType::checkmark)
        graphics::drawSymbol(ctx.cairo(), "checkmark", Rect{b.maxX() - 32, b.midY() - 8, 16, 16},
                             tintColor());
    if (reorderControl_) {
        ctx.setFillColor(Color{0.68, 0.68, 0.7, 1});
        // Three bars, 2 high and 5 apart: around a middle of 22 they start at 16, 21 and 26. They
        // lie within the 44 wide strip where TableView::handlePan lets a reorder begin.
        for (int i = -1; i <= 1; ++i)
            ctx.fill(Rect{b.maxX() - 34, b.midY() + i * 5 - 1, 18, 2});
    }
}

} // namespace ui
