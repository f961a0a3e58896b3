#pragma once
// The random source the pieces draw their looks and flights from: uniform and independent draws.
// The shared source is seeded from the system; tests make a seeded one and hand it to the cannon.
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>

class ConfettiRandom {
  public:
    explicit ConfettiRandom(std::uint64_t seed) : engine_(seed) {}
    static ConfettiRandom& shared();
    static std::shared_ptr<ConfettiRandom> makeShared();

    // Uniform in the closed range lo...hi.
    double uniform(double lo, double hi);
    // An index below `count` (> 0), each equally likely.
    std::size_t index(std::size_t count);

  private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};
