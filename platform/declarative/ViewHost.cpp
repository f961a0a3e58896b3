/*
 * Builds the view tree when it is out of date, then draws it, hit-tests it and sends touches and
 * pointer moves to its gesture handlers. Nearly every entry point first goes through layout(),
 * which returns early when the size, the stale flag and the state generation show nothing new.
 * Handlers may change state, and the next layout() then replaces the elements, so a touch or hover
 * is remembered by view identity instead of by element. Searches share walk(), which visits
 * parents before their children.
 */
#include "platform/declarative/ViewHost.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/declarative/Gesture.hpp"
#include "platform/declarative/Invalidation.hpp"
#include "platform/graphics/GraphicsContext.hpp"

namespace declarative {
namespace {

// Visits every element with the transform from its own coordinates to the host's.
void walk(Element& e, const AffineTransform& outer,
          const std::function<void(Element&, const AffineTransform&)>& visit) {
    // The element's own transform comes first and the parent's way to the host second. The result
    // is passed down, so each level adds just one step.
    AffineTransform t = e.transformToParent().concatenating(outer);
    visit(e, t);
    e.forEachChild([&](Element& child) { walk(child, t, visit); });
}

// Points on the edges count as inside, so a frame of zero size still contains its origin.
bool inside(const Element& e, Point local) {
    return local.x >= 0 && local.y >= 0 && local.x <= e.frame().size.width &&
           local.y <= e.frame().size.height;
}

} // namespace

ViewHost::ViewHost(AnyView root, Environment environment)
    : view_(std::move(root)), environment_(std::move(environment)) {}

void ViewHost::setRoot(AnyView root) {
    view_ = std::move(root);
    stale_ = true;
}

void ViewHost::setEnvironment(Environment environment) {
    environment_ = std::move(environment);
    stale_ = true;
}

void ViewHost::layout(Size size) {
    // State changes do not set stale_; they are noticed by comparing the generation of the last
    // build with the current one.
    if (root_ && !stale_ && size == size_ && generation_ == stateGeneration()) return;
    size_ = size;
    builtAt_ = foundation::Date::now();
    // Appearance handlers can change state, which needs another build. If a view sets a state as
    // it appears, round one runs that handler and round two builds with the new value; the view is
    // already on screen by then, so it does not appear again and the loop ends. The limit stops
    // handlers that keep changing state from looping forever.
    for (int round = 0; round < 8; ++round) {
        graph_.beginBuild();
        BuildContext context{&graph_, environment_, "root", std::nullopt};
        root_ = view_.build(context);
        ++builds_;
        Size s = root_->size(size);
        root_->place(Rect{Alignment::center().place(s, Rect{{}, size}), s});
        auto handlers = graph_.endBuild();
        // Taken after the build but before the handlers, so a change made by a handler shows as a
        // difference. If the last round still changes state, the difference remains and the next
        // layout() builds again.
        generation_ = stateGeneration();
        for (const auto& h : handlers)
            h();
        if (generation_ == stateGeneration()) break;
    }
    stale_ = false;
}

Size ViewHost::sizeThatFits(ProposedSize proposal) {
    ensureLaidOut();
    return root_->size(proposal);
}

// The end is compared with the last build, not with the present, so an animation that ran out
// since then still gets one more build after its end.
void ViewHost::followClock() {
    // Drawn while views follow the clock: built anew for this moment. Touches keep the tree drawn last.
    if (animationEnd() > builtAt_) stale_ = true;
}

void ViewHost::draw(cairo_t* cr, Size size) {
    followClock();
    layout(size);
    Element::drawChild(cr, *root_);
}

graphics::Image ViewHost::render(Size size, double scale, std::optional<graphics::Color> background) {
    followClock();
    layout(size);
    return graphics::ImageRenderer(size, scale).image([&](graphics::GraphicsContext& ctx) {
        if (background) {
            ctx.setFillColor(*background);
            ctx.fill(Rect{{}, size});
        }
        Element::drawChild(ctx.cairo(), *root_);
    });
}

void ViewHost::ensureLaidOut() {
    layout(size_);
}

void ViewHost::touchBegan(Point location) {
    ensureLaidOut();
    lastLocation_ = location;
    active_.clear();
    std::vector<Active> found;
    walk(*root_, {}, [&](Element& e, const AffineTransform& t) {
        const GestureHandlers* g = e.gestures();
        if (!g) return;
        Point local = t.inverted().apply(location);
        if (!inside(e, local)) return;
        // The last field notes whether the element has exclusive gestures; the loop below lets
        // just one such element through.
        found.push_back({e.identity(), local, location, false, !g->exclusive.empty()});
    });
    // The innermost (last found) exclusive gesture takes the touch; simultaneous ones join it.
    bool claimed = false;
    // Going backwards starts at the innermost view. With an exclusive outer view, a simultaneous
    // middle one and an exclusive inner one, the inner and middle views take part and the outer
    // one is passed over.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (it->claimed && claimed) continue;
        claimed = claimed || it->claimed;
        active_.push_back(*it);
    }
    // A drag with no minimum distance starts as the finger goes down (a press shows at once).
    dispatchMove(location, false);
}

void ViewHost::dispatchMove(Point location, bool ending) {
    // Picks up state changed since the previous event, so the handlers found below belong to the
    // current views.
    ensureLaidOut();
    // A handler may call back into the host and change active_, so the loop runs over a copy; the
    // started flags are written back at the end.
    auto actives = active_;
    for (auto& a : actives) {
        const GestureHandlers* handlers = nullptr;
        AffineTransform toHost;
        walk(*root_, {}, [&](Element& e, const AffineTransform& t) {
            if (!handlers && e.identity() == a.identity && e.gestures()) handlers = e.gestures(), toHost = t;
        });
        // A view that has left the tree since the touch began hears nothing more of it.
        if (!handlers) continue;
        for (const auto* list : {&handlers->exclusive, &handlers->simultaneous}) {
            for (const Gesture& g : *list) {
                if (const auto* drag = std::get_if<DragGesture>(&g)) {
                    bool global = drag->coordinateSpace() == CoordinateSpace::global;
                    // Local points go through the view's present transform while the start stays
                    // as recorded, so a view that moves under the finger alters its own
                    // translation. Global points do not depend on the view.
                    Point here = global ? location : toHost.inverted().apply(location);
                    Point start = global ? a.startGlobal : a.startLocal;
                    // Once started, a drag stays started even if the finger comes back. With a
                    // minimum of 10, an offset of (3, 4) is 5 away and waits, while (6, 8) is 10
                    // away and starts. A lift that is the first to reach the minimum reports only
                    // the end.
                    if (!a.started &&
                        std::hypot(here.x - start.x, here.y - start.y) >= drag->minimumDistance())
                        a.started = true;
                    DragGestureValue value{here, start, {here.x - start.x, here.y - start.y}};
                    if (a.started) ending ? drag->ended(value) : drag->changed(value);
                } else if (const auto* tap = std::get_if<TapGesture>(&g)) {
                    Point here = toHost.inverted().apply(location);
                    // A tap is decided at the lift alone: the finger may wander in between if it
                    // ends less than 10 points from where it began.
                    if (ending && std::hypot(here.x - a.startLocal.x, here.y - a.startLocal.y) < 10)
                        tap->tapped();
                }
            }
        }
    }
    // Both sizes are checked because a handler may have emptied or refilled active_ during the
    // loop.
    for (std::size_t i = 0; i < active_.size() && i < actives.size(); ++i)
        active_[i].started = actives[i].started;
}

void ViewHost::touchMoved(Point location) {
    lastLocation_ = location;
    dispatchMove(location, false);
}

void ViewHost::touchEnded(Point location) {
    dispatchMove(location, true);
    active_.clear();
}

void ViewHost::touchCancelled() {
    // A cancelled drag ends where the finger last was, so views return to rest.
    dispatchMove(lastLocation_, true);
    active_.clear();
}

void ViewHost::drag(Point from, Point to, int steps) {
    touchBegan(from);
    // From 0 to 100 in four steps the finger moves to 25, 50, 75 and 100, then lifts at 100. With
    // zero steps there is only the press and the lift.
    for (int i = 1; i <= steps; ++i)
        touchMoved(Point{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    touchEnded(to);
}

void ViewHost::pointerMoved(std::optional<Point> location) {
    ensureLaidOut();
    // The views with hover handlers, and those the pointer is over now.
    std::vector<std::pair<std::string, const GestureHandlers*>> watching;
    std::vector<std::string> over;
    walk(*root_, {}, [&](Element& e, const AffineTransform& t) {
        const GestureHandlers* g = e.gestures();
        if (!g || std::none_of(g->simultaneous.begin(), g->simultaneous.end(),
                               [](const Gesture& x) { return std::holds_alternative<HoverGesture>(x); }))
            return;
        watching.emplace_back(e.identity(), g);
        if (location && inside(e, t.inverted().apply(*location))) over.push_back(e.identity());
    });
    // Looks the view up among those in the current tree, so one that was removed while hovered is
    // not told that the pointer left.
    auto tell = [&](const std::string& identity, bool inside) {
        for (const auto& [id, handlers] : watching)
            if (id == identity)
                for (const Gesture& g : handlers->simultaneous)
                    if (const auto* hover = std::get_if<HoverGesture>(&g)) hover->hovered(inside);
    };
    auto contains = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    // The new set is stored before any handler runs, so a handler that calls back into the host
    // finds it up to date. Views left are told before views entered.
    const auto before = std::exchange(hovered_, over);
    for (const auto& id : before)
        if (!contains(over, id)) tell(id, false);
    for (const auto& id : over)
        if (!contains(before, id)) tell(id, true);
}

bool ViewHost::isAnimating() {
    return animationEnd() > foundation::Date::now();
}

std::vector<ViewHost::Hit> ViewHost::elementsAt(Point location) {
    ensureLaidOut();
    std::vector<Hit> hits;
    walk(*root_, {}, [&](Element& e, const AffineTransform& t) {
        Point local = t.inverted().apply(location);
        if (inside(e, local)) hits.push_back({&e, local});
    });
    return hits;
}

std::optional<Rect> ViewHost::frame(const Element& element) {
    std::optional<Rect> out;
    if (!root_) return out;
    walk(*root_, {}, [&](Element& e, const AffineTransform& t) {
        if (!out && &e == &element) out = t.apply(Rect{{}, e.frame().size});
    });
    return out;
}

std::optional<Rect> ViewHost::frame(std::string_view identifier) {
    ensureLaidOut();
    std::optional<Rect> out;
    walk(*root_, {}, [&](Element& e, const AffineTransform& t) {
        const std::string* id = e.accessibilityIdentifier();
        if (!out && id && *id == identifier) out = t.apply(Rect{{}, e.frame().size});
    });
    return out;
}

std::optional<std::string> ViewHost::widgetURL() {
    ensureLaidOut();
    std::optional<std::string> out;
    walk(*root_, {}, [&](Element& e, const AffineTransform&) {
        if (const std::string* url = e.widgetURL(); url && !out) out = *url;
    });
    return out;
}

} // namespace declarative
