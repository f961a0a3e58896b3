/*
 * Presents the stored quick actions as a grid and keeps tableArray_, the copy that the item count
 * and tiles are read from, in step with the settings. Loading wires the grid and its gestures,
 * then updateDefaultUI restyles the top bar and ends by rereading the list, so that a refresh also
 * rebuilds the tiles. A drag goes from the long press through the grid's interactive movement to
 * moveItem and moveAction, which compares the shown copy with the stored list before it writes.
 */
#include "app/quick-actions/QuickActionVC.hpp"

#include <cmath>

#include "app/interface-kit/DrawnShapes.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionDisplay.hpp"
#include "app/quick-actions/QuickActionIconRenderer.hpp"
#include "app/quick-actions/QuickActionList.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/PresentationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {

// The plus sign of the top bar, in the tint colour, growing with the text size.
graphics::Image plusImage() {
    // At an unscaled 44 the side is about 24.4 points; larger text settings enlarge it in
    // proportion.
    const double side = graphics::FontMetrics::body().scaledValue(44) / 1.8;
    const auto tint = ThemeManager::tintColor();
    return graphics::ImageRenderer(graphics::Size{side, side}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            drawPlus(ctx, tint, graphics::Rect{0, 0, side, side});
        })
        .withRenderingMode(graphics::RenderingMode::alwaysOriginal);
}

} // namespace

// The interface file "QuickActionVC": the grid filling the main container.
struct QuickActionVCFile {
    static std::shared_ptr<ui::View> build(QuickActionVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto grid = ui::make<ui::CollectionView>();
        grid->setAccessibilityIdentifier("quickActionGrid");
        addConstrained(*container, {grid});
        ui::LayoutConstraint::activate({
            grid->topAnchor().constraintEqualTo(container->topAnchor()),
            grid->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            grid->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            grid->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        });
        // The screen keeps only a weak reference, as the container owns the grid. This is why the
        // other methods ask collectionView() each time and cope with getting none.
        owner.collectionView_ = grid;
        return root;
    }
};

QuickActionVC::QuickActionVC()
    : HKModalViewContoller("QuickActionVC"),
      tableArray_(UserDefaultsManager::shared().storedQuickActionOrder()) {
    // A function-local static runs its initialiser once, so the builder is registered by the first
    // screen constructed and not again by later ones. The name has to match the one given to the
    // base class.
    static const bool registered = [] {
        ui::InterfaceFile::add<QuickActionVC>("QuickActionVC", &QuickActionVCFile::build);
        return true;
    }();
    (void)registered;
}

ui::Size QuickActionVC::tileSize(double width) {
    // The 15, 15 and 10 repeat the side margins and the spacing between tiles, so change them
    // together. Taking 1 off makes up for the rounding up: at width 375, 167.5 becomes 168 and
    // then 167, and two tiles with gaps need 374. With 168 they would need 376 and no longer fit
    // side by side.
    return {std::ceil((width - 15 - 15 - 10) * 0.5) - 1, 110};
}

void QuickActionVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (const auto& title = topbarTitleLabel())
        title->setText(foundation::localizedCapitalized(foundation::T("Custom Actions")));
    setupCollectionView();
    if (auto grid = collectionView()) {
        // The recognizer belongs to the grid, which belongs to this screen's view, so a strong
        // capture would form a cycle and keep the screen alive.
        std::weak_ptr<ui::ViewController> weak = selfController();
        grid->addGestureRecognizer(
            std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
                if (auto s = std::dynamic_pointer_cast<QuickActionVC>(weak.lock()))
                    s->handleLongGestureWithGesture(g);
            }));
    }
    // Holding the plus button offers the options sheet.
    if (const auto& other = topbarOtherBtn()) {
        std::weak_ptr<ui::ViewController> weak = selfController();
        std::weak_ptr<ui::View> sender = other;
        other->addGestureRecognizer(
            std::make_shared<ui::LongPressGestureRecognizer>([weak, sender](ui::GestureRecognizer& g) {
                // The handler also hears of later states of the same press; without this test one
                // hold could ask for the sheet several times.
                if (g.state() != ui::GestureState::began) return;
                if (auto s = std::dynamic_pointer_cast<QuickActionVC>(weak.lock()))
                    s->showActionSheet(sender.lock());
            }));
    }
    updateDefaultUI();
}

void QuickActionVC::setupCollectionView() {
    auto grid = collectionView();
    if (!grid) return;
    auto self = selfController();
    grid->setDelegate(std::dynamic_pointer_cast<ui::CollectionViewDelegate>(self));
    grid->setDataSource(std::dynamic_pointer_cast<ui::CollectionViewDataSource>(self));
    // The cell type must be registered before configureCell can dequeue it under the same
    // identifier.
    grid->registerCell(QACell::reuseIdentifier, [] { return QACell::make(); });
    // The bottom inset lets the last row scroll clear of the window's safe area; without a key
    // window the grid keeps the bottom inset it has.
    if (auto* window = ui::Application::shared().keyWindow())
        grid->setContentInset(ui::EdgeInsets{15, 0, window->safeAreaInsets().bottom, 0});
    else
        grid->setContentInset(ui::EdgeInsets{15, 0, grid->contentInset().bottom, 0});
    // Start at the top of the inset.
    grid->setContentOffset(ui::Point{0, -grid->contentInset().top}, false);
    grid->setClipsToBounds(true);
}

ScrollIndicatorDriver& QuickActionVC::scrollIndicator() {
    driver_.indicator(collectionView(), mainContainerView());
    return driver_;
}

void QuickActionVC::updateDefaultUI() {
    colourScrollIndicator(scrollIndicator().indicator(collectionView(), mainContainerView()),
                          UserDefaultsManager::shared().themeModeSelected());
    if (const auto& image = topbarTitleImage()) {
        image->setImage(std::nullopt);
        image->setHidden(false);
    }
    if (const auto& title = topbarTitleLabel()) title->setHidden(false);
    if (const auto& close = topbarCloseBtn()) {
        close->setTitle(std::string(), ui::stateNormal);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
    }
    if (const auto& other = topbarOtherBtn()) {
        other->setTitle(std::string(), ui::stateNormal);
        other->setImage(plusImage(), ui::stateNormal);
        other->setHidden(false);
        // This method runs more than once per screen, so the target of the previous run is removed
        // first; otherwise one tap would call addBtnTapped once for each refresh. A token of 0
        // means that none was added yet.
        if (addToken_) other->removeTarget(addToken_);
        std::weak_ptr<ui::ViewController> weak = selfController();
        std::weak_ptr<ui::View> sender = other;
        addToken_ = other->addTarget(
            [weak, sender](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<QuickActionVC>(weak.lock()))
                    s->addBtnTapped(sender.lock());
            },
            ui::touchUpInside);
    }
    if (const auto& drag = topbarDragImageView()) drag->setHidden(true);
    HKModalViewContoller::updateDefaultUI();
    // Comes last, so the tiles are built again after the bar and the base class have been updated.
    reloadTableArray();
}

void QuickActionVC::reloadTableArray() {
    // The copy is replaced before the reload, because the grid asks for its count and tiles from
    // it.
    tableArray_ = UserDefaultsManager::shared().storedQuickActionOrder();
    if (auto grid = collectionView()) grid->reloadData();
}

int QuickActionVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(tableArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> QuickActionVC::cellForItem(ui::CollectionView& view,
                                                                   ui::IndexPath indexPath) {
    return configureCell(view, indexPath);
}

ui::Size QuickActionVC::sizeForItem(ui::CollectionView&, ui::IndexPath) {
    return tileSize(view()->bounds().width());
}

ui::EdgeInsets QuickActionVC::insetForSection(ui::CollectionView&, int) {
    return ui::EdgeInsets{0, collectionViewLeadingMarigin(), 0, collectionViewTrailingMarigin()};
}

std::shared_ptr<QACell> QuickActionVC::configureCell(ui::CollectionView& view, ui::IndexPath indexPath) {
    auto cell =
        std::dynamic_pointer_cast<QACell>(view.dequeueReusableCell(QACell::reuseIdentifier, indexPath));
    // A cell of another type gives a null pointer, which is passed on to the grid.
    if (!cell) return cell;
    cell->setDelegate(std::dynamic_pointer_cast<QACellDelegate>(selfController()));
    cell->updateAppearance();
    cell->editButton()->setHidden(false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of the copy gets a default display: no title, no icon, but an edit
    // button. The settings are read again for each tile.
    const QuickActionDisplay shown =
        row < tableArray_.size()
            ? QuickActionDisplay::of(tableArray_[row], QuickActionDisplayContext::current())
            : QuickActionDisplay{};
    // Title, image and button are set on every pass, also when empty, since a reused cell still
    // carries what it showed for its earlier entry.
    cell->titleLabel()->setText(shown.title);
    cell->titleImageView()->setImage(shown.icon ? QuickActionIconRenderer::image(*shown.icon) : std::nullopt);
    cell->editButton()->setHidden(!shown.showsEditButton);
    return cell;
}

void QuickActionVC::editCellWithSender(QACell& cell) {
    auto grid = collectionView();
    if (!grid) return;
    // The path is looked up at the tap and not stored in the cell, so it is right even after tiles
    // have moved.
    if (auto path = grid->indexPath(cell)) editAction(*path);
}

void QuickActionVC::moveItem(ui::CollectionView&, ui::IndexPath from, ui::IndexPath to) {
    moveAction(from.row, to.row);
}

void QuickActionVC::moveAction(int from, int to) {
    auto& settings = UserDefaultsManager::shared();
    // The stored list, not the shown copy: a change synced in meanwhile must not be overwritten.
    auto stored = settings.storedQuickActionOrder();
    // Signs are tested before the casts, as a negative int would turn into a huge index. The last
    // test catches a list that changed underneath: if the screen shows cam, a, b and the settings
    // now hold a, cam, b, dragging row 0 finds "a" instead of "cam" and is refused.
    const bool valid = from >= 0 && to >= 0 && static_cast<std::size_t>(from) < tableArray_.size() &&
                       static_cast<std::size_t>(from) < stored.size() &&
                       static_cast<std::size_t>(to) < stored.size() &&
                       stored[static_cast<std::size_t>(from)] == tableArray_[static_cast<std::size_t>(from)];
    if (!valid) {
        // Show what is stored; the entry stays where it is.
        reloadTableArray();
        return;
    }
    // The copy takes over the whole stored list, including differences at other rows, so that
    // screen data and settings are equal after the write.
    tableArray_ = QuickActionList::move(std::move(stored), static_cast<std::size_t>(from),
                                        static_cast<std::size_t>(to));
    settings.setStoredQuickActionOrder(tableArray_);
    settings.setStoredBasicKeypadOrder(settings.storedBasicKeypadOrder());
}

void QuickActionVC::handleLongGestureWithGesture(ui::GestureRecognizer& gesture) {
    auto grid = collectionView();
    if (!grid) return;
    const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
    switch (gesture.state()) {
    case ui::GestureState::began: {
        auto path = grid->indexPathForItem(gesture.location(grid.get()));
        // A press between tiles starts no drag, and currentDragIndexpath_ is left as it was.
        if (!path) return;
        if (auto cell = grid->cellForItem(*path)) {
            cell->setHighlighted(false);
            ui::View::animateSpring(0.2, 0, 0.8, 0, 0, [cell] {
                cell->setTransform(ui::AffineTransform::scale(1.15, 1.15));
                cell->setBackgroundColor(ThemeManager::secondaryTextColor().withAlphaComponent(0.5));
            });
        }
        currentDragIndexpath_ = path;
        grid->beginInteractiveMovementForItem(*path);
        // The enlarged tile may be drawn beyond the grid's edges while it is dragged. The top bar
        // gets a solid colour for that time and turns transparent again when the drag ends.
        grid->setClipsToBounds(false);
        if (const auto& bar = topbarContainerView())
            bar->setBackgroundColor(light ? graphics::Color::white(1) : ThemeManager::darkBaseColor());
        break;
    }
    case ui::GestureState::changed:
        grid->updateInteractiveMovementTargetPosition(gesture.location(gesture.view().get()));
        break;
    case ui::GestureState::ended: {
        // The path is where the drag began; the changed state does not update it. The cell is
        // fetched before endInteractiveMovement, after which the tile may sit at another path.
        if (currentDragIndexpath_) {
            if (auto cell = grid->cellForItem(*currentDragIndexpath_)) {
                std::weak_ptr<ui::ViewController> weak = selfController();
                ui::View::animateSpring(
                    0.2, 0, 0.8, 0, 0,
                    [cell] {
                        cell->setTransform(ui::AffineTransform::identity());
                        cell->setBackgroundColor(ThemeManager::backgroundColor());
                    },
                    [weak](bool) {
                        // The path is cleared only once the tile has settled, and the weak
                        // reference covers a screen closed during the animation. Without a visible
                        // cell there is no animation to wait for, so the branch below clears it at
                        // once.
                        if (auto s = std::dynamic_pointer_cast<QuickActionVC>(weak.lock()))
                            s->currentDragIndexpath_.reset();
                    });
            } else {
                currentDragIndexpath_.reset();
            }
        }
        grid->endInteractiveMovement();
        grid->setClipsToBounds(true);
        if (const auto& bar = topbarContainerView()) bar->setBackgroundColor(graphics::Color{0, 0, 0, 0});
        break;
    }
    default:
        grid->cancelInteractiveMovement();
        break;
    }
}

bool QuickActionVC::presentationControllerShouldDismiss(ui::PresentationController& controller) {
    if (auto container = controller.containerView()) container->setAlpha(0);
    return true;
}
