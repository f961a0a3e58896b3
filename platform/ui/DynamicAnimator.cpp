/*
 * Moves views by simulated physics, one fixed time step at a time. Adding a behaviour starts a
 * repeating timer, whose ticks call step(). A step gathers item properties and pending pushes,
 * applies gravity, damps and moves the bodies, then resolves walls and lastly the reference view's
 * bounds. Speeds and angles live in bodies, shared by all behaviours that name the same view,
 * while positions are read from and written to the views themselves. After enough slow steps the
 * timer is cancelled until another behaviour is added.
 */
#include "platform/ui/DynamicAnimator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollisionBehavior.hpp"
#include "platform/ui/DynamicItemBehavior.hpp"
#include "platform/ui/GravityBehavior.hpp"
#include "platform/ui/View.hpp"

namespace ui {

DynamicAnimator::DynamicAnimator(std::shared_ptr<View> referenceView) : reference_(referenceView) {}

DynamicAnimator::~DynamicAnimator() {
    stop();
}

void DynamicAnimator::addBehavior(std::shared_ptr<DynamicBehavior> behavior) {
    behaviors_.push_back(std::move(behavior));
    // Restarts the rest count, so a new behaviour gets a full spell of steps before the animator
    // may pause.
    restingSteps_ = 0;
    start();
}

void DynamicAnimator::removeBehavior(const DynamicBehavior* behavior) {
    behaviors_.erase(
        std::remove_if(behaviors_.begin(), behaviors_.end(), [&](auto& b) { return b.get() == behavior; }),
        behaviors_.end());
}

void DynamicAnimator::removeAllBehaviors() {
    behaviors_.clear();
    stop();
}

// Finds the view's body, or makes one at rest on first use. Bodies hold their views weakly, and an
// expired one never matches a live view. Velocity and angle therefore carry over from step to step
// and between behaviours.
DynamicAnimator::Body& DynamicAnimator::body(View* v) {
    for (auto& b : bodies_)
        if (b.view.lock().get() == v) return b;
    Body added;
    added.view = v->selfView();
    bodies_.push_back(added);
    return bodies_.back();
}

void DynamicAnimator::start() {
    if (timer_) return;
    // Held weakly: the animator stops when its owner lets it go.
    std::weak_ptr<DynamicAnimator> weak = weak_from_this();
    // Without a shared_ptr owner there is nothing for the timer to hold weakly, so none is
    // scheduled; step() can still be called directly.
    if (weak.expired()) return;
    timer_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 60, [weak] {
        if (auto self = weak.lock()) self->step(1.0 / 60);
    });
}

void DynamicAnimator::stop() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    // Zero means no timer, which lets start() schedule again and makes a second stop() harmless.
    timer_ = 0;
}

namespace {

// The item's unrotated box around its centre.
Rect box(const View& item) {
    const Point c = item.center();
    const Size size = item.bounds().size;
    return Rect{c.x - size.width / 2, c.y - size.height / 2, size.width, size.height};
}

double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace

void DynamicAnimator::step(double dt) {
    auto reference = reference_.lock();
    elapsed_ += dt;
    // Item properties first (initial velocities are consumed once). An item in several item
    // behaviours takes the liveliest elasticity and the strongest resistance.
    for (auto& body : bodies_)
        body.elasticity = body.resistance = 0;
    // Both values were just reset to 0, so the maximum reflects only the behaviours present in
    // this step. Rotation has no such merging: the last behaviour listing the item decides it.
    for (auto& b : behaviors_) {
        auto* item = dynamic_cast<DynamicItemBehavior*>(b.get());
        if (!item) continue;
        for (auto& view : item->items()) {
            Body& body = this->body(view.get());
            body.elasticity = std::max(body.elasticity, item->elasticity);
            body.resistance = std::max(body.resistance, item->resistance);
            body.rotates = item->allowsRotation;
        }
        for (auto& [v, vel] : item->velocities_)
            if (auto* view = const_cast<View*>(v)) body(view).velocity = body(view).velocity + vel;
        for (auto& [v, w] : item->angularVelocities_)
            if (auto* view = const_cast<View*>(v)) body(view).angularVelocity += w;
        // Emptied once added to the bodies; otherwise the same push would be added again at every
        // step.
        item->velocities_.clear();
        item->angularVelocities_.clear();
    }
    for (auto& b : behaviors_) {
        if (auto* g = dynamic_cast<GravityBehavior*>(b.get())) {
            for (auto& item : g->items()) {
                Body& body = this->body(item.get());
                // Magnitude 1 is 1000 points per second squared, and the angle is measured from
                // the x axis towards y. At 1/60 s, an angle of pi/2 adds about 16.7 to the
                // vertical velocity each step.
                body.velocity.x += 1000 * g->magnitude * std::cos(g->angle) * dt;
                body.velocity.y += 1000 * g->magnitude * std::sin(g->angle) * dt;
            }
        }
    }
    for (auto& body : bodies_) {
        auto view = body.view.lock();
        if (!view) continue;
        // Resistance 6 at 1/60 s keeps 0.9 of the speed. The floor at 0 stops a large resistance
        // or a long step from reversing the motion.
        const double keep = std::max(0.0, 1 - body.resistance * dt);
        body.velocity.x *= keep;
        body.velocity.y *= keep;
        body.angularVelocity *= keep;
        // Saved before the move, because collideWithWalls() uses it to tell which side of a wall
        // the item came from.
        body.previous = view->center();
        view->setCenter(
            Point{body.previous.x + body.velocity.x * dt, body.previous.y + body.velocity.y * dt});
        if (body.rotates && body.angularVelocity != 0) {
            body.angle += body.angularVelocity * dt;
            view->setTransform(AffineTransform::rotation(body.angle));
        }
    }
    for (auto& b : behaviors_) {
        auto* collision = dynamic_cast<CollisionBehavior*>(b.get());
        if (!collision) continue;
        // Walls go first, so the bounds have the last word on where an item ends up.
        collideWithWalls(*collision);
        if (reference && collision->translatesReferenceBoundsIntoBoundary)
            collideWithBounds(*collision, reference->bounds().inset(collision->referenceBoundaryInsets));
    }
    bool moving = false;
    for (auto& body : bodies_)
        if (!body.view.expired() && std::hypot(body.velocity.x, body.velocity.y) > 1) moving = true;
    // Only consecutive slow steps count: one body faster than 1 point per second sets the count
    // back to 0. The pause comes at the 31st, about half a second at 60 Hz, so the brief
    // standstill at the top of a throw doesn't end the run.
    restingSteps_ = moving ? 0 : restingSteps_ + 1;
    if (restingSteps_ > 30) {
        stop();
        // Called after stop(), so the handler sees isRunning() as false and may add a behaviour to
        // start again.
        if (onPause) onPause();
    }
}

void DynamicAnimator::collideWithBounds(CollisionBehavior& collision, const Rect& bounds) {
    // A copy: the contact handler may take the item out of the behaviour.
    for (auto item : std::vector<std::shared_ptr<View>>(collision.items())) {
        Body& body = this->body(item.get());
        const Rect f = box(*item);
        Point c = item->center();
        const double e = body.elasticity;
        bool hit = false;
        // Each overshoot is pushed back by its own depth. With the lower bound at 400, a box
        // reaching 406 at velocity 300 and elasticity 0.5 moves up 6 and leaves at -150.
        if (f.maxY() > bounds.maxY())
            c.y -= f.maxY() - bounds.maxY(), body.velocity.y = -body.velocity.y * e, hit = true;
        if (f.minY() < bounds.minY() && body.velocity.y < 0)
            c.y += bounds.minY() - f.minY(), body.velocity.y = -body.velocity.y * e, hit = true;
        if (f.maxX() > bounds.maxX())
            c.x -= f.maxX() - bounds.maxX(), body.velocity.x = -body.velocity.x * e, hit = true;
        if (f.minX() < bounds.minX())
            c.x += bounds.minX() - f.minX(), body.velocity.x = -body.velocity.x * e, hit = true;
        if (!hit) continue;
        item->setCenter(c);
        // Gravity of magnitude 1 adds under 17 per step, so an item lying on the floor is zeroed
        // here each time and can count as resting.
        if (std::abs(body.velocity.y) < 20) body.velocity.y = 0;
        if (collision.onBoundaryContact) collision.onBoundaryContact(*item, "", c);
    }
}

void DynamicAnimator::collideWithWalls(CollisionBehavior& collision) {
    for (const auto& wall : collision.boundaries()) {
        const Point d{wall.to.x - wall.from.x, wall.to.y - wall.from.y};
        const double length = std::hypot(d.x, d.y);
        // A wall of no length has no direction, and dividing by it would spoil the vectors below.
        if (length <= 0) continue;
        const Point along{d.x / length, d.y / length};
        const Point normal{-along.y, along.x};
        for (auto item : std::vector<std::shared_ptr<View>>(collision.items())) {
            Body& body = this->body(item.get());
            const Size size = item->bounds().size;
            // The box's reach across and along the wall.
            const double reach = std::abs(normal.x) * size.width / 2 + std::abs(normal.y) * size.height / 2;
            const double span = std::abs(along.x) * size.width / 2 + std::abs(along.y) * size.height / 2;
            Point c = item->center();
            const Point rel{c.x - wall.from.x, c.y - wall.from.y};
            const double at = dot(rel, along), distance = dot(rel, normal);
            // The wall is widened by the box's half extent at both ends, so a corner can still hit
            // it. Merely touching, with distance equal to reach, is no contact.
            if (at < -span || at > length + span || std::abs(distance) >= reach) continue;
            // The side the item came from.
            const double before =
                dot(Point{body.previous.x - wall.from.x, body.previous.y - wall.from.y}, normal);
            // Judging by the earlier centre sends an item whose centre has just crossed the line
            // back to its own side.
            const double side = (before != 0 ? before : distance) >= 0 ? 1 : -1;
            // For a wall along y = 100 and a 40 by 40 item now centred at 85, coming from above:
            // distance is -15, reach 20 and side -1, so push is -5 and the centre returns to 80.
            const double push = side * reach - distance;
            c = Point{c.x + normal.x * push, c.y + normal.y * push};
            item->setCenter(c);
            const double towards = dot(body.velocity, normal);
            // Only motion into the wall is reflected, and motion along it is kept. In that
            // example, velocity 300 with elasticity 0.5 gives a bounce of 450 and leaves -150.
            if (towards * side < 0) {
                const double bounce = (1 + body.elasticity) * towards;
                body.velocity =
                    Point{body.velocity.x - normal.x * bounce, body.velocity.y - normal.y * bounce};
                // Too slow to bounce: it rests on the wall.
                if (std::abs(dot(body.velocity, normal)) < 20)
                    body.velocity = Point{body.velocity.x - normal.x * dot(body.velocity, normal),
                                          body.velocity.y - normal.y * dot(body.velocity, normal)};
            }
            // The centre may lie beyond an end of the wall, so the reported contact point is held
            // on the segment.
            const double clamped = std::clamp(at, 0.0, length);
            if (collision.onBoundaryContact)
                collision.onBoundaryContact(
                    *item, wall.identifier,
                    Point{wall.from.x + along.x * clamped, wall.from.y + along.y * clamped});
        }
    }
}

} // namespace ui
