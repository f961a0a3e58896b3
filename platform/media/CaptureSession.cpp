/*
 * Joins one camera input to one photo output and drives the camera's streaming from the running
 * flag. Whichever side is added second completes the link, since both add methods pass the camera
 * to the output. Starts, stops and interruptions all go through setRunning. State changes under
 * mutex_, but setDevice, the streaming calls, observers and notifications come after it is
 * released, so they can call back into the session without deadlock.
 */
#include "platform/media/CaptureSession.hpp"

#include "platform/foundation/NotificationCenter.hpp"

namespace media {

void CaptureSession::beginConfiguration() {
    std::lock_guard lock(mutex_);
    // Blocks startRunning only; a session already running goes on. It does not nest: one commit
    // ends any number of begins.
    configuring_ = true;
}

void CaptureSession::commitConfiguration() {
    std::lock_guard lock(mutex_);
    configuring_ = false;
}

bool CaptureSession::isConfiguring() const {
    std::lock_guard lock(mutex_);
    return configuring_;
}

SessionPreset CaptureSession::sessionPreset() const {
    std::lock_guard lock(mutex_);
    return preset_;
}

void CaptureSession::setSessionPreset(SessionPreset preset) {
    std::lock_guard lock(mutex_);
    preset_ = preset;
}

bool CaptureSession::canAddInput(const CaptureDeviceInput& input) const {
    std::lock_guard lock(mutex_);
    return !input_ && input.device() && input.device()->canOpen();
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
    std::shared_ptr<PhotoOutput> output;
    {
        std::lock_guard lock(mutex_);
        // The first input stays for the session's life; a later one is ignored.
        if (input_ || !input) return;
        input_ = std::move(input);
        output = output_;
    }
    if (output) output->setDevice(input_->device());
}

std::shared_ptr<CaptureDeviceInput> CaptureSession::input() const {
    std::lock_guard lock(mutex_);
    return input_;
}

bool CaptureSession::canAddOutput(const PhotoOutput&) const {
    std::lock_guard lock(mutex_);
    return !output_;
}

void CaptureSession::addOutput(std::shared_ptr<PhotoOutput> output) {
    std::shared_ptr<CaptureDevice> device;
    {
        std::lock_guard lock(mutex_);
        if (output_ || !output) return;
        output_ = std::move(output);
        // Stays null when no input was added yet; addInput supplies the camera then.
        if (input_) device = input_->device();
    }
    output_->setDevice(std::move(device));
}

std::shared_ptr<PhotoOutput> CaptureSession::output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

void CaptureSession::setRunning(bool running) {
    bool changed = false;
    std::shared_ptr<CaptureDevice> device;
    {
        std::lock_guard lock(mutex_);
        // Compared and set under one lock, so of two equal concurrent calls only one starts or
        // stops the camera and tells the observers.
        changed = running_ != running;
        running_ = running;
        if (input_) device = input_->device();
    }
    if (!changed) return;
    if (device) {
        if (running)
            device->startStreaming();
        else
            device->stopStreaming();
    }
    runningObservers_.notify(running);
}

void CaptureSession::startRunning() {
    {
        std::lock_guard lock(mutex_);
        if (!input_ || configuring_ || interruption_) return;
    }
    setRunning(true);
}

void CaptureSession::stopRunning() {
    {
        std::lock_guard lock(mutex_);
        // An explicit stop during an interruption cancels the resume that endInterruption would
        // make.
        stoppedByInterruption_ = false;
    }
    setRunning(false);
}

bool CaptureSession::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

foundation::ObservationToken CaptureSession::observeRunning(std::function<void(bool)> observer) {
    return runningObservers_.add(std::move(observer));
}

void CaptureSession::interrupt(InterruptionReason reason) {
    bool wasRunning = false;
    {
        std::lock_guard lock(mutex_);
        // Set before the session stops, so an observer that answers the stop with startRunning is
        // refused.
        interruption_ = reason;
        wasRunning = running_;
        // Noted before setRunning(false) clears running_; an idle session stays idle afterwards.
        stoppedByInterruption_ = running_;
    }
    if (wasRunning) setRunning(false);
    foundation::NotificationCenter::defaultCenter().post(
        wasInterruptedNotification, this,
        foundation::PropertyDictionary{{interruptionReasonKey, static_cast<int>(reason)}});
}

void CaptureSession::endInterruption() {
    bool resume = false;
    {
        std::lock_guard lock(mutex_);
        if (!interruption_) return;
        // Cleared before the resume below, because startRunning refuses while a reason is set.
        interruption_.reset();
        resume = stoppedByInterruption_;
        stoppedByInterruption_ = false;
    }
    foundation::NotificationCenter::defaultCenter().post(interruptionEndedNotification, this);
    // The checks of startRunning apply again: a session between begin and commit stays stopped.
    if (resume) startRunning();
}

std::optional<InterruptionReason> CaptureSession::interruption() const {
    std::lock_guard lock(mutex_);
    return interruption_;
}

} // namespace media
