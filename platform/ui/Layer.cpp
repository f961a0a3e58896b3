/*
 * Keeps a tree of layers and plays the animations attached to them by key. Playing an animation
 * leaves the model fields alone: addAnimation stores it with its start time, and presentationValue
 * computes the value from the clock when asked, or answers the model's. For an animation of finite
 * length a task on the main run loop reports the end, and removeAnimation can end it sooner.
 * Changes to the tree or the animations call changed() so that the display is marked.
 */
#include "platform/ui/Layer.hpp"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/PresentationDelay.hpp"

namespace ui {
void Layer::changed() {
    markDisplayChanged();
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Detaching comes before the index is clamped, so a move within one parent counts positions
    // without the layer: A moved to 2 in [A, B, C] gives [B, C, A]. addSublayer's size, taken
    // before the detach, is clamped the same way.
    layer->removeFromSuperlayer();
    layer->superlayer_ = weak_from_this();
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(std::min(index, sublayers_.size())),
                      std::move(layer));
    changed();
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) return;
    auto& list = parent->sublayers_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == this; }),
               list.end());
    changed();
}

void Layer::drawContent(graphics::GraphicsContext&) const {}

namespace {
double clockNow() {
    return foundation::Date::now().timeIntervalSinceReferenceDate;
}
std::uint64_t nextAnimationId() {
    static std::atomic<std::uint64_t> id{1};
    return id++;
}
// Maps linear progress t (0 to 1) to eased progress. A spring with damping below 20 swings past 1
// before it settles, so callers must accept results above 1.
double curve(const BasicAnimation& a, double t) {
    if (a.springDamping) {
        double zeta = std::clamp(*a.springDamping / 20.0, 0.05, 1.0);
        // This frequency makes the decay exp(-zeta * omega * t) reach 1/1000 at t = 1 whatever the
        // damping, so the jump to exactly 1 there is tiny. Damping 10 gives zeta 0.5 and omega
        // about 13.8.
        double omega = std::log(1000.0) / zeta;
        if (t >= 1) return 1;
        // Near critical damping wd goes to 0 and the general formula below would divide by it.
        if (zeta >= 0.999) return 1 - (1 + omega * t) * std::exp(-omega * t);
        double wd = omega * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * omega * t) * (std::cos(wd * t) + zeta * omega / wd * std::sin(wd * t));
    }
    switch (a.timing) {
    case BasicAnimation::Timing::linear:
        return t;
    case BasicAnimation::Timing::easeIn:
        return t * t;
    case BasicAnimation::Timing::easeOut:
        return 1 - (1 - t) * (1 - t);
    case BasicAnimation::Timing::easeInEaseOut:
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}
double totalDuration(const BasicAnimation& a) {
    // A repeat count of 0 or less plays once. 0.25 s repeated 3 times with autoreverse lasts 1.5
    // s; an infinite count gives an infinite total.
    double cycles = (a.repeatCount > 0 ? a.repeatCount : 1) * (a.autoreverses ? 2 : 1);
    return a.duration * cycles;
}
// Keyframe value at progress p (0...1) of the values.
double keyframeValue(const BasicAnimation& a, double p) {
    // The values must not be empty, or the segment count wraps round; valueAt checks this first.
    const auto& v = a.values;
    if (v.size() == 1) return v[0];
    std::size_t segments = v.size() - 1;
    std::vector<double> times = a.keyTimes;
    // Key times that are unsorted or do not match the values in number are replaced by even
    // spacing: three values get 0, 0.5 and 1.
    if (times.size() != v.size() || !std::is_sorted(times.begin(), times.end())) {
        times.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            times[i] = static_cast<double>(i) / static_cast<double>(segments);
    }
    if (p <= times.front()) return v.front();
    if (p >= times.back()) return v.back();
    for (std::size_t i = 0; i < segments; ++i) {
        if (p > times[i + 1]) continue;
        double span = times[i + 1] - times[i];
        // Values 0, 10, 4 at times 0, 0.5, 1 with p = 0.75: the second segment, halfway, gives 7.
        double local = span > 0 ? (p - times[i]) / span : 1;
        return v[i] + (v[i + 1] - v[i]) * local;
    }
    return v.back();
}
// The point a fraction of the way along a path, by length (curves flattened).
Point pointAlong(const Path& path, double fraction) {
    std::vector<Point> points;
    Point start;
    for (const auto& e : path.elements()) {
        switch (e.op) {
        case Path::Op::move:
            points.push_back(e.p[0]), start = e.p[0];
            break;
        case Path::Op::line:
            points.push_back(e.p[0]);
            break;
        case Path::Op::curve: {
            Point p0 = points.empty() ? start : points.back();
            for (int i = 1; i <= 24; ++i) {
                double u = i / 24.0, v = 1 - u;
                points.push_back({v * v * v * p0.x + 3 * v * v * u * e.p[0].x + 3 * v * u * u * e.p[1].x +
                                      u * u * u * e.p[2].x,
                                  v * v * v * p0.y + 3 * v * v * u * e.p[0].y + 3 * v * u * u * e.p[1].y +
                                      u * u * u * e.p[2].y});
            }
            break;
        }
        case Path::Op::close:
            points.push_back(start);
            break;
        }
    }
    if (points.empty()) return {};
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    double want = std::clamp(fraction, 0.0, 1.0) * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        double length = std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        // Zero-length pieces are passed over, which avoids dividing by 0. Along (0,0), (30,0),
        // (30,10) a fraction of 0.5 wants 20 of 40, two thirds into the first piece: (20,0).
        if (want <= length && length > 0) {
            double u = want / length;
            return {points[i - 1].x + (points[i].x - points[i - 1].x) * u,
                    points[i - 1].y + (points[i].y - points[i - 1].y) * u};
        }
        want -= length;
    }
    // Reached when rounding leaves a sliver of distance over, or when the points all coincide.
    return points.back();
}
// "transform.rotation" is the z rotation.
bool sameKeyPath(const std::string& animated, const std::string& asked) {
    auto normal = [](const std::string& k) {
        return k == "transform.rotation" ? std::string("transform.rotation.z") : k;
    };
    return normal(animated) == normal(asked);
}
// The value an animation gives `keyPath` at `t` seconds after its start, if it animates it then.
std::optional<double> valueAt(const BasicAnimation& a, const std::string& keyPath, double t, double model) {
    // Before its begin offset has passed an animation gives nothing, so the model value shows.
    if (t < 0) return std::nullopt;
    double total = totalDuration(a);
    if (!a.animations.empty()) {
        if (t >= total && a.removedOnCompletion) return std::nullopt;
        // The members run on the group's clock, within one cycle of it.
        double local = std::min(t, total);
        if (a.duration > 0) {
            double cycle = a.duration * (a.autoreverses ? 2 : 1);
            // A finished group is pinned to its final moment, since the remainder at the exact end
            // would be 0 and show the start. While it runs, a 2 s autoreversing group at t = 3
            // folds back to local time 1.
            local = t >= total ? (a.autoreverses ? 0 : a.duration) : std::fmod(local, cycle);
            if (local > a.duration) local = 2 * a.duration - local;
        }
        std::optional<double> out;
        for (const auto& m : a.animations) {
            // Members past their own end hold their last value while the group runs; offsets count from its
            // start.
            BasicAnimation held = m;
            held.removedOnCompletion = false;
            // Later members override earlier ones that animate the same key path; members may be
            // groups themselves.
            if (auto v = valueAt(held, keyPath, local - m.beginTimeOffset, model)) out = v;
        }
        return out;
    }
    bool alongPath =
        a.path && a.keyPath == "position" && (keyPath == "position.x" || keyPath == "position.y");
    if (!alongPath && !sameKeyPath(a.keyPath, keyPath)) return std::nullopt;
    auto at = [&](double p) {
        if (alongPath) {
            Point q = pointAlong(*a.path, curve(a, p));
            return keyPath == "position.x" ? q.x : q.y;
        }
        if (!a.values.empty()) return keyframeValue(a, curve(a, p));
        // A missing end is the model value: opacity 1 with only a toValue of 0 reads 0.75 at a
        // quarter of the curve.
        double from = a.fromValue.value_or(model), to = a.toValue.value_or(model);
        return from + (to - from) * curve(a, p);
    };
    if (t >= total) {
        if (a.removedOnCompletion) return std::nullopt;
        return at(a.autoreverses ? 0 : 1);
    }
    // With a duration of 0.5 and autoreverse, t = 0.8 gives 1.6, which folds back to 0.4 on the
    // return leg.
    double p = a.duration > 0 ? std::fmod(t, a.duration * (a.autoreverses ? 2 : 1)) / a.duration : 1;
    if (p > 1) p = 2 - p;
    return at(std::clamp(p, 0.0, 1.0));
}
} // namespace

// The resting value that animations start from or fall back to. Position is the centre of the
// frame; an unlisted key path rests at 0.
double Layer::modelValue(const std::string& keyPath) const {
    if (keyPath == "opacity") return opacity_;
    if (keyPath == "cornerRadius") return cornerRadius_;
    if (keyPath == "transform.scale") return 1;
    if (keyPath == "position.x") return frame_.midX();
    if (keyPath == "position.y") return frame_.midY();
    return 0;
}

void Layer::addAnimation(BasicAnimation animation, const std::string& key) {
    removeAnimation(key);
    std::uint64_t id = nextAnimationId();
    // Total and offset are read before the animation is moved into the map.
    double total = totalDuration(animation);
    double offset = animation.beginTimeOffset;
    animations_[key] = Running{std::move(animation), clockNow() + offset, id};
    changed();
    // An endless animation gets no end task and stays until it is removed or replaced.
    if (!std::isfinite(total)) return;
    std::weak_ptr<Layer> weak = weak_from_this();
    foundation::RunLoop::main().postAfter(offset + total, [weak, key, id] {
        auto self = weak.lock();
        if (!self) return;
        auto it = self->animations_.find(key);
        // The key may hold a newer animation by the time this runs; the id keeps the old task from
        // ending it.
        if (it == self->animations_.end() || it->second.id != id) return;
        // The callback is copied because erasing destroys its owner, and called last because it
        // may itself add or remove animations.
        auto stop = it->second.animation.onStop;
        if (it->second.animation.removedOnCompletion) self->animations_.erase(it);
        self->changed();
        if (stop) stop(true);
    });
}

void Layer::removeAnimation(const std::string& key) {
    auto it = animations_.find(key);
    if (it == animations_.end()) return;
    auto stop = it->second.animation.onStop;
    bool done = clockNow() >= it->second.start + totalDuration(it->second.animation);
    animations_.erase(it);
    changed();
    // A finished animation kept on the layer has told its delegate already.
    if (stop && !done) foundation::RunLoop::main().post([stop] { stop(false); });
}

void Layer::removeAllAnimations() {
    // The keys are copied because removeAnimation erases from the map that would otherwise be
    // walked.
    auto keys = animationKeys();
    for (auto& k : keys)
        removeAnimation(k);
    if (removeAllHook_) removeAllHook_();
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& [k, _] : animations_)
        keys.push_back(k);
    return keys;
}

// The pointer leads into the layer's own storage: do not use it after the key is removed, replaced
// or finished.
const BasicAnimation* Layer::animation(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : &it->second.animation;
}

// Gives how far a plain from-to animation has got, not its value; groups, keyframes and paths are
// skipped. The returned pointer has the same short life as animation()'s.
std::optional<Layer::Progress> Layer::presentationProgress(const std::string& keyPath) const {
    const double now = clockNow() - PresentationDelay::current();
    for (const auto& [_, r] : animations_) {
        const BasicAnimation& a = r.animation;
        if (!a.animations.empty() || !a.values.empty() || a.path || !sameKeyPath(a.keyPath, keyPath))
            continue;
        // The same clock as a value's: a probe from 0 to 1 with the animation's timing.
        BasicAnimation probe;
        probe.keyPath = a.keyPath;
        probe.fromValue = 0;
        probe.toValue = 1;
        probe.duration = a.duration;
        probe.repeatCount = a.repeatCount;
        probe.autoreverses = a.autoreverses;
        probe.timing = a.timing;
        probe.removedOnCompletion = a.removedOnCompletion;
        probe.springDamping = a.springDamping;
        if (auto v = valueAt(probe, keyPath, now - r.start, 0)) return Progress{&a, *v};
    }
    return std::nullopt;
}

double Layer::presentationValue(const std::string& keyPath) const {
    double model = modelValue(keyPath);
    const double now = clockNow() - PresentationDelay::current();
    // The first animation that yields a value wins; values are not added together.
    for (const auto& [_, r] : animations_)
        if (auto v = valueAt(r.animation, keyPath, now - r.start, model)) return *v;
    return model;
}

} // namespace ui
