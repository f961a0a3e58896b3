#pragma once
// A capture session: a camera input and a photo output, configured between begin and commit,
// started and stopped (both block until done; callers use a queue of their own). The running
// flag is observable (observers hear every change, on the thread that made it). Interruptions
// stop the session and are announced on the default notification centre with this session as the
// sender and the reason under interruptionReasonKey; while the camera is taken by another
// program the session cannot start.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/Observable.hpp"
#include "platform/media/CaptureDeviceInput.hpp"
#include "platform/media/PhotoOutput.hpp"

namespace media {

enum class SessionPreset { high, photo };

// Numbered as the platform numbers them.
enum class InterruptionReason {
    videoDeviceNotAvailableInBackground = 1,
    audioDeviceInUseByAnotherClient = 2,
    videoDeviceInUseByAnotherClient = 3,
    videoDeviceNotAvailableWithMultipleForegroundApps = 4,
    videoDeviceNotAvailableDueToSystemPressure = 5,
};

class CaptureSession {
  public:
    static constexpr const char* wasInterruptedNotification = "CaptureSessionWasInterrupted";
    static constexpr const char* interruptionEndedNotification = "CaptureSessionInterruptionEnded";
    static constexpr const char* interruptionReasonKey = "CaptureSessionInterruptionReason";

    CaptureSession() = default;
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void beginConfiguration();
    void commitConfiguration();
    bool isConfiguring() const;
    SessionPreset sessionPreset() const;
    void setSessionPreset(SessionPreset preset);

    bool canAddInput(const CaptureDeviceInput& input) const;
    void addInput(std::shared_ptr<CaptureDeviceInput> input);
    std::shared_ptr<CaptureDeviceInput> input() const;
    bool canAddOutput(const PhotoOutput& output) const;
    void addOutput(std::shared_ptr<PhotoOutput> output);
    std::shared_ptr<PhotoOutput> output() const;

    // Runs when the session has an input, is not being configured and its camera is not taken.
    void startRunning();
    void stopRunning();
    bool isRunning() const;
    [[nodiscard]] foundation::ObservationToken observeRunning(std::function<void(bool)> observer);

    // The camera was taken or lost: the session stops and says why.
    void interrupt(InterruptionReason reason);
    // The camera is back; a session stopped by the interruption runs again.
    void endInterruption();
    std::optional<InterruptionReason> interruption() const;

  private:
    void setRunning(bool running);

    mutable std::mutex mutex_;
    bool configuring_ = false;
    SessionPreset preset_ = SessionPreset::high;
    std::shared_ptr<CaptureDeviceInput> input_;
    std::shared_ptr<PhotoOutput> output_;
    bool running_ = false;
    bool stoppedByInterruption_ = false;
    std::optional<InterruptionReason> interruption_;
    foundation::ObserverList<bool> runningObservers_;
};

} // namespace media
