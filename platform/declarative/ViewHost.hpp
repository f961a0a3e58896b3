#pragma once
// Runs a declarative view tree: builds it at a size (again whenever view state changed, and at each
// drawing while views follow the clock: an animated change under way), runs the
// appearing and disappearing handlers until the views settle, draws it with Cairo (into any
// context, or a new image), and turns touches into its gestures. One host keeps the state of its
// views between builds. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/ViewGraph.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/graphics/Image.hpp"

namespace declarative {

class ViewHost {
  public:
    explicit ViewHost(AnyView root, Environment environment = {});

    void setRoot(AnyView root);
    const Environment& environment() const { return environment_; }
    void setEnvironment(Environment environment);

    // Builds and lays the tree out at `size` (centred in it) when anything changed since the last
    // time, running the appearance handlers (at most eight rounds of them).
    void layout(Size size);
    // The size the tree takes for `proposal` (a missing side: its ideal), built as for the last
    // layout.
    Size sizeThatFits(ProposedSize proposal);
    // Lays out, then draws into `cr`, whose user space is the host's area in points.
    void draw(cairo_t* cr, Size size);
    // A new image of the tree at `size`, `scale` pixels a point, on `background` if given.
    graphics::Image render(Size size, double scale = 1, std::optional<graphics::Color> background = {});

    // Touches in the host's coordinates, at the size last laid out.
    void touchBegan(Point location);
    void touchMoved(Point location);
    void touchEnded(Point location);
    // A cancelled touch ends the drags it started where the finger last was.
    void touchCancelled();
    // A finger put down at `from`, moved in `steps` even steps to `to` and lifted there.
    void drag(Point from, Point to, int steps = 4);
    // The pointer (no button held) over `location`, or gone (none): views it came over or left hear
    // it.
    void pointerMoved(std::optional<Point> location);
    // Views follow the clock now (an animated change runs): a host in a window draws another frame.
    static bool isAnimating();

    // The elements under `location` (host coordinates), in drawing order: each after its
    // ancestors and after what it is drawn over, so the last is the topmost. Each comes with the
    // point in its own coordinates. Valid until the tree is built again.
    struct Hit {
        Element* element;
        Point location;
    };
    std::vector<Hit> elementsAt(Point location);
    // The frame, in the host's coordinates, of an element of the tree as last laid out (nothing is
    // built, so it may be asked while the tree handles a touch); none for one not in it.
    std::optional<Rect> frame(const Element& element);

    // The frame, in the host's coordinates, of the view marked with the accessibility identifier.
    std::optional<Rect> frame(std::string_view identifier);
    // The widget link of the laid-out tree (the outermost one), if any.
    std::optional<std::string> widgetURL();
    // How many times the tree was built (tests see that nothing is built needlessly).
    std::uint64_t buildCount() const { return builds_; }

  private:
    struct Active {
        std::string identity;
        Point startLocal;
        Point startGlobal;
        bool started = false;
        bool claimed = false; // exclusive (not simultaneous)
    };
    void ensureLaidOut();
    void followClock();
    void dispatchMove(Point location, bool ending);

    AnyView view_;
    Environment environment_;
    ViewGraph graph_;
    std::shared_ptr<Element> root_;
    Size size_;
    std::uint64_t generation_ = 0;
    bool stale_ = true;
    std::uint64_t builds_ = 0;
    std::vector<Active> active_;
    Point lastLocation_;
    // When the tree was last built (it is built again while views follow the clock past then).
    foundation::Date builtAt_{};
    std::vector<std::string> hovered_;
};

} // namespace declarative
