#pragma once
// What the scanner's camera work shares between the main thread and the session queue: the
// session, its photo output, the camera and its input, and the set-up result. Held by a shared
// pointer that every session-queue task keeps, so a task that outlives its scanner finds it intact.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "app/scanner/ScannerStatus.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/media/CaptureDeviceInput.hpp"
#include "platform/media/CaptureSession.hpp"
#include "platform/media/PhotoOutput.hpp"

class ScannerCameraState {
  public:
    const std::shared_ptr<media::CaptureSession> session = std::make_shared<media::CaptureSession>();
    const std::shared_ptr<media::PhotoOutput> photoOutput = std::make_shared<media::PhotoOutput>();
    std::atomic<SessionSetupResult> setupResult{SessionSetupResult::success};

    std::shared_ptr<media::CaptureDevice> captureDevice() const {
        std::lock_guard lock(mutex_);
        return captureDevice_;
    }
    void setCaptureDevice(std::shared_ptr<media::CaptureDevice> d) {
        std::lock_guard lock(mutex_);
        captureDevice_ = std::move(d);
    }
    void setVideoDeviceInput(std::shared_ptr<media::CaptureDeviceInput> i) {
        std::lock_guard lock(mutex_);
        videoDeviceInput_ = std::move(i);
    }
    // Holds the session queue while camera access is asked for (the queue is "suspended"): the
    // answer opens it, and so does the scanner going away unanswered.
    void closeAccessGate() {
        std::lock_guard lock(gateMutex_);
        gateOpen_ = false;
    }
    void openAccessGate() {
        {
            std::lock_guard lock(gateMutex_);
            gateOpen_ = true;
        }
        gateChanged_.notify_all();
    }
    void waitForAccessGate() {
        std::unique_lock lock(gateMutex_);
        gateChanged_.wait(lock, [this] { return gateOpen_; });
    }

    // The running-flag observations (session queue only).
    std::vector<foundation::ObservationToken> keyValueObservations;
    // The interruption observations (session queue only).
    std::vector<foundation::ObservationToken> notificationObservations;

  private:
    mutable std::mutex mutex_;
    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    bool gateOpen_ = true;
    std::shared_ptr<media::CaptureDevice> captureDevice_;
    std::shared_ptr<media::CaptureDeviceInput> videoDeviceInput_;
};
