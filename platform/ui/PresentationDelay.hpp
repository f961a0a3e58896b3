#pragma once
// While alive, layers report the presentation values of `seconds` ago (added to any outer delay):
// the renderer draws a replicator's copy i with i × instanceDelay.

namespace ui {

class PresentationDelay {
  public:
    explicit PresentationDelay(double seconds);
    ~PresentationDelay();
    PresentationDelay(const PresentationDelay&) = delete;
    PresentationDelay& operator=(const PresentationDelay&) = delete;
    // The delay in force on this thread.
    static double current();

  private:
    double seconds_;
};

} // namespace ui
