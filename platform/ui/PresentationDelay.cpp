/*
 * Keeps a per-thread running sum of delays: constructors add their seconds and destructors
 * subtract them, so nested scopes accumulate.
 */
#include "platform/ui/PresentationDelay.hpp"

namespace ui {

namespace {
thread_local double presentationDelay = 0;
} // namespace

PresentationDelay::PresentationDelay(double seconds) : seconds_(seconds) {
    presentationDelay += seconds_;
}

PresentationDelay::~PresentationDelay() {
    presentationDelay -= seconds_;
}

double PresentationDelay::current() {
    return presentationDelay;
}

} // namespace ui
