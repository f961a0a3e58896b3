#pragma once
// While a fingerprint reader waits for a finger, an alert over the key window says to touch it,
// with the check's reason under it. The reader has no prompt of its own and no way to cancel a
// scan: the notice goes when the reader stops waiting (a match, a failure, its time limit).
#include <functional>
#include <string>

class FingerprintNotice {
  public:
    // What a check's context is told while the reader waits (from any thread); the notice is
    // shown and taken away on the main run loop.
    static std::function<void(bool waiting)> handler(const std::string& reason);
};
