// The key grid of the keypad layout editor: each key's face by its id, the key sizes of the two
// keypads, and moving a key by a long press and a drag.
#include <cctype>
#include <cmath>

#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/FontMode.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "app/settings/KBCell.hpp"
#include "app/settings/KBReorderVC.hpp"

namespace {

// A named keypad icon at the icon size, filled with `color`; none when the icon is missing.
std::optional<graphics::Image> keyIcon(std::string_view name, const graphics::Color& color) {
    // A missing icon gives no image, which leaves the key blank. A found one is resized first,
    // then filled with the colour.
    const auto plain = KeypadIcons::named(name);
    if (!plain) return std::nullopt;
    return tinted(KeypadImages::resized(*plain, ThemeManager::keypadIconSize()), color);
}

} // namespace

int KBReorderVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(tableArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> KBReorderVC::cellForItem(ui::CollectionView& grid,
                                                                 ui::IndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<KBCell>(grid.dequeueReusableCell(KBCell::reuseIdentifier, indexPath));
    if (!cell) return cell;
    // The theme's look goes on first because it sets the title colour too; the branches below
    // override that colour for certain keys, and the reverse order would undo them.
    cell->updateAppearance();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(tableArray_.size())) return cell;
    const auto& id = tableArray_[static_cast<std::size_t>(indexPath.row)];
    const auto& key = cell->keyBtn();
    // A reused cell may still carry another key's face. Both title and image are cleared, since
    // each branch below sets only one of them.
    key->setTitle(std::string(), ui::stateNormal);
    key->setImage(std::nullopt, ui::stateNormal);
    const bool onCompact = compact();
    const auto title = [&](const graphics::Color& color) {
        key->setTitle(id, ui::stateNormal);
        key->setTitleColor(color, ui::stateNormal);
    };
    if (id == "ac") {
        key->setTitle("AC", ui::stateNormal);
        key->setTitleColor(graphics::Color::rgb(1, 0.584, 0) /* the platform's orange */, ui::stateNormal);
    } else if (id == "swap") {
        // A stored font mode that matches no known mode falls back to mode1, so the arcs still get
        // a line width.
        const auto mode = fontModeFromRawValue(UserDefaultsManager::shared().fontModeSelected());
        const auto arcs = KeypadImages::swapArcs(ThemeManager::accentColor(), ThemeManager::textColor(), 78,
                                                 KeypadImages::swapLineWidth(mode.value_or(FontMode::mode1)));
        key->setImage(KeypadImages::resized(arcs, ThemeManager::keypadIconSize()), ui::stateNormal);
    } else if (id == "bckspace") {
        key->setImage(keyIcon("clearBck", ThemeManager::clearKeyColor()), ui::stateNormal);
    } else if (id == "a_eqlto") {
        key->setImage(keyIcon(onCompact ? "title_bookmark" : "k_bookmark", ThemeManager::operatorKeyColor()),
                      ui::stateNormal);
    } else if (id == "a_history") {
        key->setImage(keyIcon("k_history", ThemeManager::functionKeyColor()), ui::stateNormal);
    } else if (id == "a_setting") {
        key->setImage(keyIcon("k_settings", ThemeManager::functionKeyColor()), ui::stateNormal);
    } else if (id == "a_more") {
        key->setImage(keyIcon(onCompact ? "more_round" : "k_action", ThemeManager::functionKeyColor()),
                      ui::stateNormal);
    } else if (id == "a_other") {
        key->setImage(keyIcon("k_copy", ThemeManager::functionKeyColor()), ui::stateNormal);
    } else if (id.size() == 1 && (std::isdigit(static_cast<unsigned char>(id[0])) || id == ".")) {
        // Only one-byte ids get here: the digits and the point. The cast to unsigned char in the
        // test matters because isdigit is undefined for negative values, which the bytes of a
        // non-ASCII id can be.
        title(ThemeManager::secondaryTextColor());
    } else if (id == "÷" || id == "−" || id == "+" || id == "×") {
        // Compared as whole strings because ÷, − and × take several bytes in UTF-8. The minus is
        // the mathematical sign, not the ASCII hyphen.
        title(ThemeManager::operatorKeyColor());
    } else {
        // An id with no case of its own is shown as its own text, in the colour updateAppearance()
        // gave it.
        key->setTitle(id, ui::stateNormal);
    }
    return cell;
}

// Divides the grid evenly among its keys: the compact keypad has 5 rows of 3, the calculator
// keypad 6 rows with 3 keys in the first and 4 in the others. The size depends on the row index
// and not on the key, so a key that is moved between the first row and a later one changes its
// width.
ui::Size KBReorderVC::sizeForItem(ui::CollectionView& grid, ui::IndexPath indexPath) {
    const bool onCompact = compact();
    const int rows = onCompact ? 5 : 6;
    const int columns = onCompact || indexPath.row <= 2 ? 3 : 4;
    const double w = grid.bounds().width(), h = grid.bounds().height();
    // Rounding up and then taking 1 off keeps a key below its exact share, so a full row fits and
    // does not wrap. At a grid width of 320, four columns give 305 / 4 = 76.25, up to 77, less 1 =
    // 76; four of those and three gaps of 5 take 319.
    const double width = std::ceil((w - (collectionViewLeadingMarigin + collectionViewTrailingMarigin) -
                                    (columns - 1) * collectionViewMinInteritemSpacing) /
                                   columns) -
                         1;
    const double height = std::ceil((h - (collectionViewTopMarigin + collectionViewBottomMarigin) -
                                     (rows - 1) * collectionViewMinLineSpacing) /
                                    rows) -
                          1;
    // Before layout the grid's bounds can be zero, which makes the sums negative; a key is then 1
    // by 1.
    return {std::max(width, 1.0), std::max(height, 1.0)};
}

void KBReorderVC::handleLongGesture(ui::GestureState state, ui::Point location) {
    auto grid = collectionView();
    if (!grid) return;
    switch (state) {
    case ui::GestureState::began: {
        const auto item = grid->indexPathForItem(location);
        // A press between keys lifts nothing, and the later states find no lifted key to act on.
        if (!item) return;
        if (auto cell = std::dynamic_pointer_cast<KBCell>(grid->cellForItem(*item))) {
            ui::View::animateSpring(0.2, 0, 0.8, 0, 0, [cell] {
                cell->setTransform(graphics::AffineTransform::scale(1.15, 1.15));
                cell->setBackgroundColor(ThemeManager::secondaryTextColor().withAlphaComponent(0.5));
            });
            // These two are set only when a cell was really lifted; the index marks the drag as
            // active for the states that follow.
            currentDragIndexpath_ = item;
            dragStart_ = location;
        }
        dropTarget_ = item;
        return;
    }
    case ui::GestureState::changed:
        if (!currentDragIndexpath_) return;
        // The scale of 1.15 is repeated because setting a transform replaces the earlier one. The
        // offset is the finger's whole way from the start: from (40, 50) to (70, 45) it is (30,
        // -5).
        if (auto cell = grid->cellForItem(*currentDragIndexpath_))
            cell->setTransform(graphics::AffineTransform{1.15, 0, 0, 1.15, location.x - dragStart_.x,
                                                         location.y - dragStart_.y});
        // Over a gap or outside the keys the last target stays, so a drop there lands on the last
        // key passed.
        if (const auto target = grid->indexPathForItem(location)) dropTarget_ = target;
        return;
    case ui::GestureState::ended:
        liftEnded(true);
        return;
    case ui::GestureState::cancelled:
    case ui::GestureState::failed:
        liftEnded(false);
        return;
    case ui::GestureState::possible:
        return;
    }
}

// Ends the drag for both outcomes: puts the lifted cell's look back, clears the drag state and, on
// commit, moves the key. The indices are copied first because the resets would otherwise wipe them
// before the move.
void KBReorderVC::liftEnded(bool commit) {
    auto grid = collectionView();
    const auto from = currentDragIndexpath_;
    const auto to = dropTarget_;
    if (grid && from)
        if (auto cell = std::dynamic_pointer_cast<KBCell>(grid->cellForItem(*from))) {
            cell->setTransform(graphics::AffineTransform::identity());
            cell->updateAppearance();
        }
    currentDragIndexpath_.reset();
    dropTarget_.reset();
    if (!grid || !from || !to) return;
    // A drop on the key's own row, or a cancelled drag, leaves the order and the store untouched.
    if (commit && from->row != to->row) moveItem(*grid, *from, *to);
    // Reloads even when nothing moved, because updateAppearance() above reset the cell's title
    // colour and only cellForItem() gives a key its own colour again.
    grid->reloadData();
}
