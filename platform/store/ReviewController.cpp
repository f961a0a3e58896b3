/*
 * Counts review requests in an atomic, so calls from several threads are not lost, and prints a
 * console line.
 */
#include "platform/store/ReviewController.hpp"

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Shared.hpp"

namespace store {

ReviewController& ReviewController::shared() {
    return foundation::Shared<ReviewController>::ref();
}

void ReviewController::requestReview() {
    ++requests_;
    foundation::console::print("Store: review requested");
}

} // namespace store
