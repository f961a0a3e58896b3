// The currency picker's context menu and the lift of a long-pressed favourite.
#include <functional>
#include <utility>

#include "app/pickers/CurrencyCell.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Geometry.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/View.hpp"

namespace {

// User interaction stays allowed so that touches are still handled while the cell animates.
constexpr unsigned kLiftOptions = ui::allowUserInteraction | ui::curveEaseIn;

// The animation closure holds the cell strongly, so it outlives a reload that drops it from the
// collection.
void springTo(const std::shared_ptr<CurrencyCell>& cell, graphics::AffineTransform transform,
              std::function<void(bool)> completion = {}) {
    ui::View::animateSpring(
        0.3, 0, 1, 0.5, kLiftOptions, [cell, transform] { cell->setTransform(transform); },
        std::move(completion));
}

} // namespace

// Offers a menu only when the position has both a cell and a currency. The title, symbol and
// destructive style follow the favourite state at the time the menu is built.
std::optional<ui::Menu> CurrencyVC::contextMenuForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<CurrencyCell>(view.cellForItem(path));
    const auto* currency = list_.currencyAt({path.section, path.row});
    if (!cell || !currency) return std::nullopt;
    const bool favourite = CurrencyList::isFavourite(currency->code);
    ui::Action action;
    action.title = foundation::T(favourite ? "Remove from Favorites" : "Add to Favorites");
    action.image = graphics::Image::systemImage(favourite ? "minus.circle.fill" : "plus.circle.fill");
    if (favourite) action.attributes = ui::Action::destructive;
    std::weak_ptr<ui::ViewController> weak = selfController();
    std::weak_ptr<CurrencyCell> weakCell = cell;
    // The action may run after the list has been rebuilt, so it keeps a copy of the currency and
    // weak references to the screen and cell. The locked cell lives until the toggleFavourite call
    // ends, and a cell that has gone is passed as null.
    const KTCurrency picked = *currency;
    action.handler = [weak, weakCell, picked](const ui::Action&) {
        auto screen = std::dynamic_pointer_cast<CurrencyVC>(weak.lock());
        if (screen) screen->toggleFavourite(picked, weakCell.lock().get());
    };
    // The lifted preview of the item.
    cell->layer().setCornerRadius(4);
    ui::Menu menu;
    menu.identifier = std::to_string(path.section) + "-" + std::to_string(path.row);
    menu.children.emplace_back(std::move(action));
    return menu;
}

// Follows one press through its states: began lifts a favourite and remembers it in
// reorderingCell_, changed moves it, and the remaining states put it back.
void CurrencyVC::handleLongGesture(ui::GestureRecognizer& gesture) {
    auto cv = collectionView();
    if (!cv) return;
    const auto topBarColour = [this](std::optional<graphics::Color> colour) {
        if (auto bar = topbarContainerView()) bar->setBackgroundColor(colour);
    };
    const auto putBack = [cv](const std::shared_ptr<CurrencyCell>& cell) {
        if (!cell) return;
        // Clipping and the cell's background return only when the spring completes, since the cell
        // is still larger than its slot until then.
        springTo(cell, graphics::AffineTransform::identity(), [cv, cell](bool) {
            cv->setClipsToBounds(true);
            if (cv->backgroundColor()) cell->setCellBackgroundColor(*cv->backgroundColor());
        });
    };
    switch (gesture.state()) {
    case ui::GestureState::began: {
        const auto path = cv->indexPathForItem(gesture.location(cv.get()));
        // Only section 0 can be lifted. Elsewhere reorderingCell_ stays null, and putBack ignores
        // null when the press ends.
        if (!path || path->section != 0) return;
        auto cell = std::dynamic_pointer_cast<CurrencyCell>(cv->cellForItem(*path));
        if (!cell) return;
        reorderingCell_ = cell;
        springTo(cell, graphics::AffineTransform::scale(1.1, 1.1));
        cell->setCellBackgroundColor(graphics::Color{0, 0, 0, 0});
        cv->beginInteractiveMovementForItem(*path);
        // Without clipping, the cell scaled to 1.1 can draw past the edges of the collection.
        cv->setClipsToBounds(false);
        topBarColour(ThemeManager::effectiveThemeMode() == ThemeMode::light ? graphics::Color::white(1)
                                                                            : ThemeManager::darkBaseColor());
        return;
    }
    case ui::GestureState::changed:
        if (auto v = gesture.view()) cv->updateInteractiveMovementTargetPosition(gesture.location(v.get()));
        return;
    case ui::GestureState::ended:
        // The exchange empties reorderingCell_ while handing the cell over, so a lift is put back
        // once and the screen keeps no reference to it.
        putBack(std::exchange(reorderingCell_, nullptr));
        topBarColour(graphics::Color{0, 0, 0, 0});
        cv->endInteractiveMovement();
        return;
    // States other than those above cancel the movement instead of ending it at the target
    // position.
    default:
        putBack(std::exchange(reorderingCell_, nullptr));
        cv->cancelInteractiveMovement();
        return;
    }
}
