#pragma once
// A thread of its own with a GLib main context of its own, for a client or a service of the
// session bus that must not wait on the program's main loop. `start` runs the body there with the
// context as the thread's default; the body runs the loop until `stop`, which cancels
// `cancellable()` (a connection still being made, calls still pending), quits the loop at its
// next turn and joins. The destructor stops.
#include <functional>
#include <thread>

struct _GMainContext;
struct _GMainLoop;
struct _GCancellable;

namespace desktop {

class BusThread {
  public:
    BusThread();
    ~BusThread();
    BusThread(const BusThread&) = delete;
    BusThread& operator=(const BusThread&) = delete;

    void start(std::function<void()> body);
    void stop();

    _GMainContext* context() const { return context_; }
    _GMainLoop* loop() const { return loop_; }
    _GCancellable* cancellable() const { return cancellable_; }
    // On the thread: runs the loop until stop (or a quit of the body's own), then lets pending calls
    // finish, cancelled.
    void runLoop();

  private:
    _GMainContext* context_;
    _GMainLoop* loop_;
    _GCancellable* cancellable_;
    std::thread thread_;
};

} // namespace desktop
