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

DynamicAnimator::Body& DynamicAnimator::body(View* v) {
    for (auto& b : bodies_)
        if (b.view.lock().get() == v) return b;
    bodies_.push_back({v->selfView(), {}});
    return bodies_.back();
}

void DynamicAnimator::start() {
    if (timer_) return;
    // Held weakly: the animator stops when its owner lets it go.
    std::weak_ptr<DynamicAnimator> weak = weak_from_this();
    if (weak.expired()) return;
    timer_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 60, [weak] {
        if (auto self = weak.lock()) self->step(1.0 / 60);
    });
}

void DynamicAnimator::stop() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void DynamicAnimator::step(double dt) {
    auto reference = reference_.lock();
    elapsed_ += dt;
    // Item properties first (initial velocities are consumed once).
    double elasticity = 0, resistance = 0;
    for (auto& b : behaviors_) {
        if (auto* item = dynamic_cast<DynamicItemBehavior*>(b.get())) {
            elasticity = item->elasticity;
            resistance = item->resistance;
            for (auto& [v, vel] : item->velocities_) {
                if (auto view = const_cast<View*>(v)) body(view).velocity = body(view).velocity + vel;
            }
            item->velocities_.clear();
        }
    }
    bool moving = false;
    for (auto& b : behaviors_) {
        if (auto* g = dynamic_cast<GravityBehavior*>(b.get())) {
            for (auto& item : g->items()) {
                Body& body = this->body(item.get());
                body.velocity.x += 1000 * g->magnitude * std::cos(g->angle) * dt;
                body.velocity.y += 1000 * g->magnitude * std::sin(g->angle) * dt;
            }
        }
    }
    for (auto& body : bodies_) {
        auto view = body.view.lock();
        if (!view) continue;
        body.velocity.x *= std::max(0.0, 1 - resistance * dt);
        body.velocity.y *= std::max(0.0, 1 - resistance * dt);
        Point c = view->center();
        view->setCenter(Point{c.x + body.velocity.x * dt, c.y + body.velocity.y * dt});
    }
    for (auto& b : behaviors_) {
        auto* collision = dynamic_cast<CollisionBehavior*>(b.get());
        if (!collision || !reference || !collision->translatesReferenceBoundsIntoBoundary) continue;
        Rect bounds = reference->bounds();
        for (auto& item : collision->items()) {
            Body& body = this->body(item.get());
            Rect f = item->frame();
            Point c = item->center();
            bool hit = false;
            if (f.maxY() > bounds.maxY())
                c.y -= f.maxY() - bounds.maxY(), body.velocity.y = -body.velocity.y * elasticity, hit = true;
            if (f.minY() < bounds.minY() && body.velocity.y < 0)
                c.y += bounds.minY() - f.minY(), body.velocity.y = -body.velocity.y * elasticity, hit = true;
            if (f.maxX() > bounds.maxX())
                c.x -= f.maxX() - bounds.maxX(), body.velocity.x = -body.velocity.x * elasticity, hit = true;
            if (f.minX() < bounds.minX())
                c.x += bounds.minX() - f.minX(), body.velocity.x = -body.velocity.x * elasticity, hit = true;
            if (hit) {
                item->setCenter(c);
                if (std::abs(body.velocity.y) < 20) body.velocity.y = 0;
                if (collision->onBoundaryContact) collision->onBoundaryContact(item.get());
            }
        }
    }
    for (auto& body : bodies_)
        if (std::hypot(body.velocity.x, body.velocity.y) > 1) moving = true;
    restingSteps_ = moving ? 0 : restingSteps_ + 1;
    if (restingSteps_ > 30) {
        stop();
        if (onPause) onPause();
    }
}

} // namespace ui
