#pragma once
// The store's review request. There is no store here: a request is counted and logged to the
// console ("Store: review requested"); the platform alone would decide whether to show a prompt.
#include <atomic>
#include <memory>

namespace store {

class ReviewController {
  public:
    // The process's controller, made on first use; tests install their own for a scope with
    // foundation::Shared<ReviewController>::Override.
    static ReviewController& shared();

    void requestReview();
    // Requests made through this controller.
    int requestCount() const { return requests_.load(); }

  private:
    std::atomic<int> requests_{0};
};

} // namespace store
