/*
 * Declares the recognisers as one base class with a small state machine and four subclasses that
 * decide when to move it. The base holds the touches, the state and the actions; the subclasses
 * override the touch handlers and call setState. The delegate, the view and the required
 * recogniser are held weakly, so a recogniser keeps none of them alive. Thresholds are public
 * fields, read while touches are handled, and changing one affects the touches that follow.
 */
#pragma once
// Gesture recognisers: tap, long press, pan and swipe. A recogniser watches the touches of its
// view (and the view's subviews) and calls its actions as its state changes.
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Responder.hpp"

namespace ui {

class View;
using graphics::Point;

// Tap and swipe go from possible straight to ended. Long press and pan go through began and
// changed before ended or cancelled. Failed is reached without a call to the actions.
enum class GestureState { possible, began, changed, ended, cancelled, failed };

class GestureRecognizer;

// The base class answers for a delegate that implements nothing: it begins, does not share and
// receives touches.
class GestureRecognizerDelegate {
  public:
    enum class Op { shouldBegin, shouldRecognizeSimultaneously, shouldReceiveTouch };
    virtual ~GestureRecognizerDelegate() = default;
    // An override must return true for shouldBegin, or setState does not ask
    // gestureRecognizerShouldBegin at all.
    virtual bool respondsTo(Op) const { return false; }
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
    virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
};

// Must be owned by a shared_ptr before touches arrive: setState and the timers call
// shared_from_this, which throws std::bad_weak_ptr on an object without such an owner.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    using Action = std::function<void(GestureRecognizer&)>;
    // An empty action is dropped, so a recogniser can be built first and given its targets later.
    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

    // The action must not be empty: it is stored unchecked, and calling an empty std::function
    // throws.
    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool c) { cancelsTouches_ = c; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }
    // This recogniser waits until `other` fails.
    void requireToFail(std::shared_ptr<GestureRecognizer> other) { mustFail_ = other; }
    // The first touch's location in `in` (the window when null).
    Point location(const View* in) const;
    // Lifted touches still count until the list is cleared.
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Touch input from the window.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);
    // Returns to possible and forgets the touches. Overrides must also stop their timers and end
    // with the base version.
    virtual void reset();

    // The recogniser takes the touch (a discrete gesture ended, or a continuous one began).
    bool hasRecognized() const { return recognized_; }
    // In these states the subclasses ignore further moves until reset() brings possible back.
    bool isFinished() const {
        return state_ == GestureState::ended || state_ == GestureState::failed ||
               state_ == GestureState::cancelled;
    }

  protected:
    // Subclasses change the state through this function, as state_ is private; the checks and the
    // actions cannot be skipped.
    void setState(GestureState s);
    void updateTouches(const std::vector<Touch>& touches);
    std::vector<Touch> touches_;
    // In window coordinates, like the positions it is compared with.
    Point startLocation_;
    double startTime_ = 0;

  private:
    // The view and the window reach the private state directly; view_, for one, has no setter
    // here.
    friend class View;
    friend class Window;
    std::vector<Action> actions_;
    GestureState state_ = GestureState::possible;
    std::weak_ptr<View> view_;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    // Set by began or ended and kept through a later cancel, until reset().
    bool recognized_ = false;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::weak_ptr<GestureRecognizer> mustFail_;
};

class TapGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    // The taps must follow each other within 0.35 seconds, counted from the lift to the next
    // touch.
    int numberOfTapsRequired = 1;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

  private:
    // Outlives the reset between two taps of a multi-tap, unlike the touches.
    int taps_ = 0;
    // Zero means that no timer is pending.
    foundation::TimerId timer_ = 0;
};

class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    // In seconds; read when the touch begins, so a later change affects the next press.
    double minimumPressDuration = 0.5;
    // In points from the start, in any direction.
    double allowableMovement = 10;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void reset() override;

  private:
    foundation::TimerId timer_ = 0;
};

class PanGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    // The translation is already at least this long when began is reported, because it is measured
    // from the first touch.
    double minimumDistance = 10;
    // Movement since the pan began, in `in`'s coordinates (the window's when null).
    Point translation(const View* in) const;
    void setTranslation(Point translation, const View* in);
    // Points per second over the last move.
    Point velocity(const View* in) const;
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;

  private:
    // Added to the raw movement; zero at the start of a touch and changed by setTranslation.
    Point offset_;
    Point velocity_;
    // Time of the previous move, or of the touch's start before the first one.
    double lastTime_ = 0;
};

// Single bits, so directions combine: swipeRight | swipeUp is 5 and accepts both.
enum SwipeDirection : unsigned { swipeRight = 1, swipeLeft = 2, swipeUp = 4, swipeDown = 8 };

class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    unsigned direction = swipeRight;
    // Measured along the longer axis only, in points.
    double minimumDistance = 50;
    double maximumDuration = 0.6;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
};

} // namespace ui
