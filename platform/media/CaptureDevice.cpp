/*
 * Keeps a camera's settings behind a configuration flag. The focus and exposure setters first ask
 * the virtual support queries, then take the mutex and store the value if the flag is up;
 * otherwise the change is dropped silently, so callers bracket their setters with
 * lockForConfiguration and unlockForConfiguration. The flag records neither owner nor depth, so
 * one unlock ends any number of locks.
 */
#include "platform/media/CaptureDevice.hpp"

namespace media {

bool CaptureDevice::lockForConfiguration() {
    // Held for the assignment only, not until unlock: the setters take this non-recursive mutex
    // themselves.
    std::lock_guard lock(mutex_);
    locked_ = true;
    return true;
}

void CaptureDevice::unlockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

bool CaptureDevice::isLocked() const {
    std::lock_guard lock(mutex_);
    return locked_;
}

void CaptureDevice::setFocusMode(FocusMode mode) {
    // Asked before the mutex is taken, so an override may call the locking getters.
    if (!isFocusModeSupported(mode)) return;
    std::lock_guard lock(mutex_);
    if (locked_) focusMode_ = mode;
}

void CaptureDevice::setFocusPointOfInterest(graphics::Point p) {
    if (!isFocusPointOfInterestSupported()) return;
    std::lock_guard lock(mutex_);
    if (locked_) focusPoint_ = p;
}

void CaptureDevice::setExposureMode(ExposureMode mode) {
    if (!isExposureModeSupported(mode)) return;
    std::lock_guard lock(mutex_);
    if (locked_) exposureMode_ = mode;
}

void CaptureDevice::setExposurePointOfInterest(graphics::Point p) {
    if (!isExposurePointOfInterestSupported()) return;
    std::lock_guard lock(mutex_);
    if (locked_) exposurePoint_ = p;
}

void CaptureDevice::setVideoZoomFactor(double factor) {
    std::lock_guard lock(mutex_);
    // Factors below 1 are ignored, not clamped: 0.5 leaves the zoom as it was.
    if (locked_ && factor >= 1) zoom_ = factor;
}

void CaptureDevice::setAutoFocusRangeRestriction(AutoFocusRangeRestriction r) {
    std::lock_guard lock(mutex_);
    if (locked_) range_ = r;
}

FocusMode CaptureDevice::focusMode() const {
    std::lock_guard lock(mutex_);
    return focusMode_;
}

graphics::Point CaptureDevice::focusPointOfInterest() const {
    std::lock_guard lock(mutex_);
    return focusPoint_;
}

ExposureMode CaptureDevice::exposureMode() const {
    std::lock_guard lock(mutex_);
    return exposureMode_;
}

graphics::Point CaptureDevice::exposurePointOfInterest() const {
    std::lock_guard lock(mutex_);
    return exposurePoint_;
}

double CaptureDevice::videoZoomFactor() const {
    std::lock_guard lock(mutex_);
    return zoom_;
}

AutoFocusRangeRestriction CaptureDevice::autoFocusRangeRestriction() const {
    std::lock_guard lock(mutex_);
    return range_;
}

} // namespace media
