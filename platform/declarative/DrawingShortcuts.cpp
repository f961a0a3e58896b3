/*
 * A per-thread flag turns the faster routes off; nested guards each put back the value they found.
 */
#include "platform/declarative/DrawingShortcuts.hpp"

namespace declarative {
namespace {

thread_local bool plainDrawingHere = false;

} // namespace

bool drawingShortcutsAllowed() {
    return !plainDrawingHere;
}

PlainDrawing::PlainDrawing() : before_(plainDrawingHere) {
    plainDrawingHere = true;
}

PlainDrawing::~PlainDrawing() {
    plainDrawingHere = before_;
}

} // namespace declarative
