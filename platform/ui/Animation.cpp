/*
 * Animates view properties by recording changes and working out their values from the clock. `run`
 * opens a context, calls the caller's block, and each change the block makes arrives through
 * `record` as a timed segment filed under its view and property. `presentation` then computes the
 * value to show now, without storing it. The segments of one block share a group, whose count of
 * live segments decides when the completion is posted. All of this lives in one unlocked static
 * state, so calls belong on a single thread.
 */
#include "platform/ui/Animation.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

namespace ui {
namespace {

double now() {
    return foundation::Date::now().timeIntervalSinceReferenceDate;
}

enum class Curve { easeInOut, easeIn, easeOut, linear, spring };

// Shared by the segments of one block. The completion is posted once, when the block is sealed and
// `live` is zero; `cancelled` turns its argument to false.
struct Group {
    std::function<void(bool)> completion;
    int live = 0;
    bool cancelled = false;
    bool fired = false;
    bool sealed = false; // the block has finished recording
    double end = 0;
    foundation::TimerId timer = 0;
};

// One property's move over one span of time, with `start` in the seconds of `now()`.
struct Segment {
    animation::Values from, to;
    double start, duration;
    Curve curve;
    double damping = 1, velocity = 0;
    bool autoreverse = false, repeat = false;
    std::shared_ptr<Group> group;
};

// An open animation block. The top of the stack is the one that records.
struct Context {
    double start, duration;
    Curve curve;
    double damping = 1, velocity = 0;
    unsigned options = 0;
    std::shared_ptr<Group> group;
    bool keyframes = false;
};

// `running` is keyed by raw view pointers, so a view's entries must be removed before its address
// can be reused. `disabledDepth` counts nested `performWithoutAnimation` calls and is separate
// from `enabled`.
struct State {
    std::vector<Context> stack;
    std::map<std::pair<const View*, AnimatedProperty>, std::vector<Segment>> running;
    bool enabled = true;
    int disabledDepth = 0;
};

State& state() {
    static State s;
    return s;
}

Curve curveFor(unsigned options) {
    // Two bits of the options hold the curve; the rest are masked off.
    switch (options & (3u << 16)) {
    case curveEaseIn:
        return Curve::easeIn;
    case curveEaseOut:
        return Curve::easeOut;
    case curveLinear:
        return Curve::linear;
    default:
        return Curve::easeInOut;
    }
}

// Maps progress 0 to 1 onto eased progress. Ease-in-out gives 0.0625 at 0.25 and 0.9375 at 0.75.
double ease(const Segment& s, double t) {
    switch (s.curve) {
    case Curve::linear:
        return t;
    case Curve::easeIn:
        return t * t * t;
    case Curve::easeOut:
        return 1 - std::pow(1 - t, 3);
    case Curve::easeInOut:
        return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Curve::spring: {
        // The formula still leaves a small residue at 1, so the end is returned exactly.
        if (t >= 1) return 1;
        // A damped spring that settles by the end of the duration.
        double zeta = std::clamp(s.damping, 0.05, 1.0);
        // `zeta * omega` is ln 1000 whatever the damping, so the decay factor reaches 1/1000 at
        // the end of the duration.
        double omega = std::log(1000.0) / zeta;
        // Negated so that the curve's slope at 0 equals the given velocity, in whole distances per
        // duration.
        double v0 = -s.velocity;
        // Near critical damping `wd` approaches zero and is a divisor below, so the critical form
        // is used instead.
        if (zeta >= 0.999) return 1 - (1 + (omega + v0) * t) * std::exp(-omega * t);
        double wd = omega * std::sqrt(1 - zeta * zeta);
        return 1 -
               std::exp(-zeta * omega * t) * (std::cos(wd * t) + (zeta * omega + v0) / wd * std::sin(wd * t));
    }
    }
    return t;
}

void finishGroupIfDone(const std::shared_ptr<Group>& g) {
    if (!g || g->fired || !g->sealed || g->live > 0) return;
    g->fired = true;
    // A group can finish before its timer, for example when its segments are cancelled.
    if (g->timer) foundation::RunLoop::main().cancel(g->timer), g->timer = 0;
    if (g->completion) {
        auto done = g->completion;
        bool finished = !g->cancelled;
        // Completions run on the next turn of the loop, as the platform's do.
        foundation::RunLoop::main().post([done, finished] { done(finished); });
    }
}

// Ends segments whose time is up (their group loses a live count).
void expire(double t) {
    auto& running = state().running;
    std::vector<std::shared_ptr<Group>> touched;
    for (auto it = running.begin(); it != running.end();) {
        auto& list = it->second;
        // A list goes only as a whole: keyframes ending at 0.5 and 1.0 both stay until 1.0, so the
        // earlier values remain available. A repeating segment never expires here.
        bool allDone = !list.empty() && std::all_of(list.begin(), list.end(), [&](const Segment& s) {
            return !s.repeat && t >= s.start + s.duration;
        });
        if (allDone) {
            for (auto& s : list) {
                s.group->live--;
                touched.push_back(s.group);
            }
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& g : touched)
        finishGroupIfDone(g);
}

// Ends the segments early. If their group still has other properties running, its completion waits
// for those and then reports false.
void cancelList(std::vector<Segment>& list) {
    for (auto& s : list) {
        s.group->live--;
        s.group->cancelled = true;
    }
    auto copy = list;
    list.clear();
    for (auto& s : copy)
        finishGroupIfDone(s.group);
}

void run(double duration, double delay, unsigned options, Curve curve, double damping, double velocity,
         bool keyframes, const std::function<void()>& animations, std::function<void(bool)> completion) {
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    double start = now() + std::max(0.0, delay);
    group->end = start + std::max(0.0, duration);
    auto& st = state();
    // With animations off or no duration, no context is pushed and the block simply applies its
    // changes.
    bool animate = st.enabled && st.disabledDepth == 0 && duration > 0;
    if (animate)
        st.stack.push_back(Context{start, duration, curve, damping, velocity, options, group, keyframes});
    if (animations) animations();
    if (animate) st.stack.pop_back();
    // Sealing after the block keeps the completion back if the count drops to zero while it is
    // still recording.
    group->sealed = true;
    // With a delay of 0.2 and a duration of 0.5 the wait is 0.7; when not animating it is 0,
    // whatever the delay.
    if (group->live == 0) {
        // Nothing to animate: the completion still comes after the delay and duration.
        double wait = animate ? std::max(0.0, delay) + duration : 0;
        std::weak_ptr<Group> weak = group;
        group->live = 1;
        group->timer = foundation::RunLoop::main().postAfter(wait, [group] {
            group->timer = 0;
            group->live = 0;
            finishGroupIfDone(group);
        });
        return;
    }
    // The clock passing the end expires the segments and fires the completion.
    group->timer = foundation::RunLoop::main().postAfter(group->end - now() + 1e-9, [group] {
        // Cleared first, so `finishGroupIfDone` doesn't cancel the timer that is now firing.
        group->timer = 0;
        expire(now());
    });
}

} // namespace

namespace animation {

bool recording() {
    auto& st = state();
    return !st.stack.empty() && st.disabledDepth == 0;
}

void record(View* view, AnimatedProperty property, const Values& from, const Values& to) {
    auto& st = state();
    if (st.stack.empty()) return;
    const Context& c = st.stack.back();
    auto key = std::make_pair(static_cast<const View*>(view), property);
    auto& list = st.running[key];
    Values start = from;
    // Within one keyframe block the segments join up: after 0 to 10, a change to 30 starts at 10
    // whatever `from` says.
    if (c.keyframes && !list.empty() && list.back().group == c.group) {
        start = list.back().to; // keyframes chain
    } else if (!list.empty()) {
        // A new animation of the property takes over from where the old one is now.
        cancelList(list);
    }
    Segment s{start,
              to,
              c.start,
              c.duration,
              c.curve,
              c.damping,
              c.velocity,
              (c.options & autoreverse) != 0,
              (c.options & repeatOption) != 0,
              c.group};
    list.push_back(s);
    // Balanced by one decrement in `expire` or `cancelList`.
    c.group->live++;
}

// Returns nothing when the property isn't animated. During a delay it holds the first segment's
// `from`, and in a gap between keyframes the last value reached.
std::optional<Values> presentation(const View* view, AnimatedProperty property) {
    auto& st = state();
    if (st.running.empty()) return std::nullopt;
    auto it = st.running.find({view, property});
    if (it == st.running.end() || it->second.empty()) return std::nullopt;
    double t = now();
    const auto& list = it->second;
    Values value = list.front().from;
    bool any = false;
    for (const auto& s : list) {
        // Stopping here relies on segments being recorded in order of start time.
        if (t < s.start) break;
        double p = s.duration > 0 ? (t - s.start) / s.duration : 1;
        if (s.repeat) {
            double cycle = s.autoreverse ? 2 : 1;
            // A repeating autoreverse takes one duration each way: with a duration of 2, at 3
            // seconds `p` is 1.5, which folds back to 0.5.
            p = std::fmod(p, cycle);
            if (p > 1) p = 2 - p;
        } else {
            // Without repeat, both ways fit in one duration: 0.25 and 0.75 both give 0.5, and the
            // end is back at `from`.
            if (s.autoreverse) p = p <= 0.5 ? p * 2 : std::max(0.0, 2 - p * 2);
            p = std::clamp(p, 0.0, 1.0);
            if (t >= s.start + s.duration && !s.autoreverse) {
                value = s.to;
                any = true;
                continue;
            }
        }
        double e = ease(s, p);
        // A spring's `e` can pass 1, which carries the value beyond `to` before it settles.
        for (std::size_t i = 0; i < value.size(); ++i)
            value[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
        any = true;
    }
    (void)any;
    return value;
}

void removeAll(const View* view) {
    auto& running = state().running;
    for (auto it = running.begin(); it != running.end();) {
        if (it->first.first == view) {
            cancelList(it->second);
            it = running.erase(it);
        } else {
            ++it;
        }
    }
}

// Expires first, since the timers may not have fired yet. Animations still in their delay are
// counted.
std::size_t endingCount() {
    expire(now());
    std::size_t n = 0;
    for (auto& [_, list] : state().running)
        for (const auto& segment : list)
            if (!segment.repeat) ++n;
    return n;
}

// Leaves out segments still waiting for their delay.
std::size_t movingCount() {
    const double t = now();
    expire(t);
    std::size_t n = 0;
    for (auto& [_, list] : state().running)
        for (const auto& segment : list)
            if (!segment.repeat && segment.start <= t) ++n;
    return n;
}

// Every finite end lies before infinity, so all but lists holding a repeating segment end now.
// Their completions are still posted, not called here.
void finishEnding() {
    expire(std::numeric_limits<double>::infinity());
}

std::size_t runningCount() {
    expire(now());
    std::size_t n = 0;
    for (auto& [_, list] : state().running)
        n += list.size();
    return n;
}

} // namespace animation

void View::animate(double duration, double delay, unsigned options, std::function<void()> animations,
                   std::function<void(bool)> completion) {
    run(duration, delay, options, curveFor(options), 1, 0, false, animations, std::move(completion));
}

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    animate(duration, 0, curveEaseInOut, std::move(animations), std::move(completion));
}

// The spring replaces the curve named in `options`; the other option bits still apply.
void View::animateSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                         unsigned options, std::function<void()> animations,
                         std::function<void(bool)> completion) {
    run(duration, delay, options, Curve::spring, dampingRatio, initialVelocity, false, animations,
        std::move(completion));
}

void View::animateKeyframes(double duration, double delay, unsigned options, std::function<void()> animations,
                            std::function<void(bool)> completion) {
    run(duration, delay, options, Curve::linear, 1, 0, true, animations, std::move(completion));
}

void View::addKeyframe(double relativeStartTime, double relativeDuration, std::function<void()> animations) {
    auto& st = state();
    // Outside a keyframe block the changes are made directly, under whatever animation is open.
    if (st.stack.empty() || !st.stack.back().keyframes) {
        if (animations) animations();
        return;
    }
    Context outer = st.stack.back();
    Context inner = outer;
    // Times are fractions of the block: with a start of 10 and a duration of 2, 0.25 and 0.5 give
    // a start of 10.5 and a length of 1.
    inner.start = outer.start + relativeStartTime * outer.duration;
    inner.duration = std::max(1e-6, relativeDuration * outer.duration);
    // With no curve bits set a keyframe runs linearly, not with the usual ease-in-out.
    inner.curve = curveFor(outer.options) == Curve::easeInOut && (outer.options & (3u << 16)) == 0
                      ? Curve::linear
                      : curveFor(outer.options);
    st.stack.push_back(inner);
    if (animations) animations();
    st.stack.pop_back();
}

void View::transition(View& view, double duration, unsigned options, std::function<void()> animations,
                      std::function<void(bool)> completion) {
    // The content change happens at once; a cross dissolve shows as a fade of the view.
    if ((options & (7u << 20)) == transitionCrossDissolve && duration > 0 && areAnimationsEnabled()) {
        double alpha = view.alpha();
        // An alpha of 0.8 drops to 0.4 at once and then animates back to 0.8. Capturing `view` by
        // reference is enough because the block runs before `animate` returns.
        performWithoutAnimation([&] { view.setAlpha(alpha * 0.5); });
        if (animations) animations();
        animate(
            duration, 0, options, [&view, alpha] { view.setAlpha(alpha); }, std::move(completion));
        return;
    }
    animate(duration, 0, options, std::move(animations), std::move(completion));
}

// A depth, not a flag, so an inner call's end doesn't switch animation back on for the outer one.
void View::performWithoutAnimation(const std::function<void()>& actions) {
    auto& st = state();
    st.disabledDepth++;
    if (actions) actions();
    st.disabledDepth--;
}

// Reports only the global switch; inside `performWithoutAnimation` it can still be true.
bool View::areAnimationsEnabled() {
    return state().enabled;
}
void View::setAnimationsEnabled(bool enabled) {
    state().enabled = enabled;
}

} // namespace ui
