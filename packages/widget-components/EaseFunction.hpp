#pragma once
// A curve in the four-argument form (t elapsed, b begin, c change, d duration).
class EaseFunction {
  public:
    virtual ~EaseFunction() = default;
    virtual double invoke(double t, double b, double c, double d) const = 0;
};
