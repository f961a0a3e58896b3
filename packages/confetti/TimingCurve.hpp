#pragma once
// A cubic-bezier timing curve from (0, 0) to (1, 1) through two control points: the progress at a
// fraction of the duration.
class TimingCurve {
  public:
    TimingCurve(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    // Fast start, slow end (the fly-out).
    static TimingCurve flyOut() { return {0.61, 1, 0.88, 1}; }
    // Slow start, fast end (the fall).
    static TimingCurve fall() { return {0.12, 0, 0.39, 0}; }

    // Progress at `time` in 0...1 (clamped).
    double value(double time) const;

  private:
    double x1_, y1_, x2_, y2_;
};
