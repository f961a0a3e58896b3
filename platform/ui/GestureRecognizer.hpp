#pragma once
// Gesture recognisers: a recogniser watches the touches of its view (and the view's subviews)
// and calls its actions as its state changes. Tap, long press, pan and swipe derive from it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizerDelegate.hpp"
#include "platform/ui/Touch.hpp"

namespace ui {

class View;

enum class GestureState { possible, began, changed, ended, cancelled, failed };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    using Action = std::function<void(GestureRecognizer&)>;
    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();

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
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Touch input from the window.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);
    virtual void reset();

    // The recogniser takes the touch (a discrete gesture ended, or a continuous one began).
    bool hasRecognized() const { return recognized_; }
    bool isFinished() const {
        return state_ == GestureState::ended || state_ == GestureState::failed ||
               state_ == GestureState::cancelled;
    }

  protected:
    // The process clock's time, and the distance between two points.
    static double now();
    static double distance(Point a, Point b);
    void setState(GestureState s);
    void updateTouches(const std::vector<Touch>& touches);
    std::vector<Touch> touches_;
    Point startLocation_;
    double startTime_ = 0;

  private:
    friend class View;
    friend class Window;
    std::vector<Action> actions_;
    GestureState state_ = GestureState::possible;
    std::weak_ptr<View> view_;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    bool recognized_ = false;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::weak_ptr<GestureRecognizer> mustFail_;
};

} // namespace ui
