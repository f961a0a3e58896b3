/*
 * Draws a vertical index of titles and turns touches into a position in the full title list.
 * Measuring, drawing and hit testing all rely on displayedEntries for the shortened index, so the
 * rows on screen and the area a finger is mapped over agree. A touch runs through track and
 * indexForTouch, which updates selectedIndex_ and sends value changed.
 */
#include "app/interface-kit/KTCollectionViewIndex.hpp"

#include <algorithm>
#include <cmath>

#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/Window.hpp"

KTCollectionViewIndex::KTCollectionViewIndex() : KTCollectionViewIndex(ui::Rect{}) {}

KTCollectionViewIndex::KTCollectionViewIndex(ui::Rect frame)
    : ui::Control(frame), font_(ThemeManager::labelFont(-3)) {
    setBackgroundColor(graphics::Color{0, 0, 0, 0});
    setContentMode(ui::ContentMode::scaleToFill);
    setOpaque(false);
}

void KTCollectionViewIndex::setIndexTitles(std::vector<std::string> titles) {
    indexTitles_ = std::move(titles);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void KTCollectionViewIndex::setPreferredMaxLayoutHeight(double h) {
    preferredMaxLayoutHeight_ = h;
    invalidateIntrinsicContentSize();
}

// Measured from a single sample letter, so the row height does not depend on the titles.
double KTCollectionViewIndex::lineHeight() const {
    graphics::TextAttributes attributes;
    attributes.font = font_;
    return graphics::measureText(graphics::AttributedString("X", attributes)).height;
}

double KTCollectionViewIndex::scale() const {
    const ui::Window* w = window();
    // Before the view is in a window, the main screen's scale stands in.
    return w ? w->screen().scale : ui::Screen::main().scale;
}

int KTCollectionViewIndex::rowsThatFit(double height) const {
    const double s = scale();
    // Rounds the row up to whole pixels: a line height of 13.2 at scale 2 becomes 27 pixels, or
    // 13.5 points, so a height of 100 fits 7 rows.
    const double row = std::ceil(lineHeight() * s) / s;
    return row > 0 ? static_cast<int>(std::floor(height / row)) : 0;
}

std::vector<KTCollectionViewIndex::IndexEntry> KTCollectionViewIndex::displayedEntries(double height) const {
    const int n = static_cast<int>(indexTitles_.size());
    const int rows = rowsThatFit(height);
    if (n <= rows) return {indexTitles_.begin(), indexTitles_.end()};
    // The shortened index is title 0 followed by k pairs of dot and title, an odd count of rows,
    // so an even row count gives one up. At least one pair is made, even where fewer than three
    // rows fit.
    const int r = rows % 2 == 1 ? rows : rows - 1;
    const int k = (r > 3 ? r : 3) / 2;
    std::vector<IndexEntry> entries{indexTitles_.front()};
    for (int i = 1; i <= k; ++i) {
        entries.emplace_back(Bullet{});
        // Spreads the samples evenly and ends on the last title: 26 titles in 7 rows give k = 3
        // and positions 0, 8, 17 and 25.
        const auto at = static_cast<std::size_t>(std::round(static_cast<double>(i) / k * (n - 1)));
        entries.emplace_back(indexTitles_[at]);
    }
    return entries;
}

// Maps the touch over the drawn block, which is centred in the height, and scales it to all
// titles, including those hidden behind dots. With a line height of 10 at scale 1, a height of 200
// and 26 titles, 19 rows are drawn from y = 5 to 195; y = 100 gives 95 / 190 * 26 = 13. Touches
// above or below the block clamp to the first or last title.
int KTCollectionViewIndex::indexForTouch(double y) const {
    const int n = static_cast<int>(indexTitles_.size());
    if (n == 0) return 0;
    const double h = bounds().height(), line = lineHeight();
    const int shown = rowsThatFit(h) >= n ? n : static_cast<int>(displayedEntries(h).size());
    const double block = line * shown;
    const double p = (y - (h - block) / 2) / block * n;
    return std::clamp(static_cast<int>(std::trunc(p)), 0, n - 1);
}

graphics::AttributedString KTCollectionViewIndex::entryText(const std::string& title) const {
    graphics::TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = ThemeManager::tintColor();
    return graphics::AttributedString(title, attributes);
}

// The proposed width is ignored; the widest displayed title plus 4 points decides, but never less
// than 15.
ui::Size KTCollectionViewIndex::sizeThatFits(ui::Size size) const {
    double widest = 0;
    for (const auto& entry : displayedEntries(size.height))
        if (const auto* title = std::get_if<std::string>(&entry))
            widest = std::max(widest, graphics::measureText(entryText(*title)).width);
    return {std::max(widest + 4, 15.0), size.height};
}

ui::Size KTCollectionViewIndex::intrinsicContentSize() const {
    return sizeThatFits({1e9, preferredMaxLayoutHeight_});
}

void KTCollectionViewIndex::draw(graphics::GraphicsContext& ctx, const ui::Rect&) {
    const ui::Rect b = bounds();
    const auto entries = displayedEntries(b.height());
    const double line = lineHeight(), s = scale();
    // The fill colour serves the dots; the titles carry their own colour in their attributes.
    ctx.setFillColor(tintColor());
    double y = (b.height() - line * static_cast<double>(entries.size())) / 2;
    for (const auto& entry : entries) {
        if (const auto* title = std::get_if<std::string>(&entry)) {
            const graphics::AttributedString text = entryText(*title);
            const double width = graphics::measureText(text).width;
            // Only the drawn position is rounded to device pixels; y itself advances unrounded, so
            // rounding errors do not add up down the list.
            ctx.draw(text, ui::Rect{std::round((b.width() - width) / 2 * s) / s, std::round(y * s) / s, width,
                                    line});
        } else {
            ctx.fillEllipse(ui::Rect{std::round((b.width() - 4) / 2 * s) / s,
                                     std::round((y + (line - 4) / 2) * s) / s, 4, 4});
        }
        y += line;
    }
}

void KTCollectionViewIndex::track(const std::vector<ui::Touch>& touches) {
    if (indexTitles_.empty() || touches.empty()) return;
    const int index = indexForTouch(touches.front().location(this).y);
    // A drag within the same title sends nothing more.
    if (selectedIndex_ == index) return;
    // Stored before the action is sent, so that a handler reading selectedIndex gets the new
    // position.
    selectedIndex_ = index;
    sendActions(ui::valueChanged);
}

void KTCollectionViewIndex::touchesBegan(const std::vector<ui::Touch>& touches) {
    ui::Control::touchesBegan(touches);
    track(touches);
}

void KTCollectionViewIndex::touchesMoved(const std::vector<ui::Touch>& touches) {
    ui::Control::touchesMoved(touches);
    track(touches);
}
