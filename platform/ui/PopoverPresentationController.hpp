#pragma once
// Popovers: a presentation beside a source view or bar button, with an arrow pointing at it.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/PresentationController.hpp"

namespace ui {

enum PopoverArrowDirection : unsigned {
    arrowUp = 1,
    arrowDown = 2,
    arrowLeft = 4,
    arrowRight = 8,
    arrowAny = 15,
    arrowUnknown = 0
};

class PopoverPresentationController : public PresentationController {
  public:
    using PresentationController::PresentationController;
    std::shared_ptr<View> sourceView() const { return sourceView_.lock(); }
    void setSourceView(std::shared_ptr<View> v) { sourceView_ = v; }
    std::optional<Rect> sourceRect() const { return sourceRect_; }
    void setSourceRect(Rect r) { sourceRect_ = r; }
    const BarButtonItem* barButtonItem() const { return barButtonItem_ ? &*barButtonItem_ : nullptr; }
    void setBarButtonItem(BarButtonItem item) { barButtonItem_ = std::move(item); }
    unsigned permittedArrowDirections() const { return permitted_; }
    void setPermittedArrowDirections(unsigned d) { permitted_ = d; }
    unsigned arrowDirection() const { return arrow_; }
    std::optional<Color> backgroundColor() const { return background_; }
    // Also repaints the arrow and the edge of a popover on screen.
    void setBackgroundColor(std::optional<Color> c);
    std::vector<std::weak_ptr<View>> passthroughViews;

    Rect frameOfPresentedViewInContainerView() const override;
    bool shouldRemovePresentersView() const override { return false; }
    // The arrow beside the presented popover, pointing at the source (none until presented as one).
    std::shared_ptr<View> arrowView() const { return arrowView_; }
    // Under the popover and its arrow: their shadow and hairline edge (none until presented as one).
    std::shared_ptr<View> chromeView() const { return chromeView_; }
    // Puts the arrow and the chrome beside `popover` (the presented view's frame in the container).
    void placeArrow(const Rect& popover, std::optional<Color> fill);
    // Over another popover the screen dims; a popover alone leaves it as it is.
    Color dimmingColor() const override;

  protected:
    // Lets the delegate prepare the popover, then scrolls the source into view.
    void prepareForPresentation() override;
    void didPlacePresentedView(View& view, const Rect& frame) override;
    void didDismissInteractively(AdaptivePresentationControllerDelegate* delegate) override;

  private:
    // Scrolls every scroll view around the source so that the source shows.
    void revealSource();
    // Presented from a screen that is itself (inside) a popover.
    bool isNested() const;
    // What the arrow points at: the part of the source on screen, kept inside `area`.
    Rect sourceAnchor(const Rect& area) const;
    mutable Rect anchor_;
    std::shared_ptr<View> arrowView_;
    std::shared_ptr<View> chromeView_;
    std::weak_ptr<View> sourceView_;
    std::optional<Rect> sourceRect_;
    std::optional<BarButtonItem> barButtonItem_;
    unsigned permitted_ = arrowAny;
    mutable unsigned arrow_ = arrowUnknown;
    std::optional<Color> background_;
};

} // namespace ui
