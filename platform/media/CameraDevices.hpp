#pragma once
// Finds the cameras: the back wide-angle camera the scanner uses. The system answer is a file
// camera on $VARNEL_CAMERA_FILE (a photo or a folder of photos, also set by `Varnel
// --camera-file PHOTO`), else none. Tests install a fixed answer with foundation::Shared.
#include <memory>

#include "platform/foundation/Shared.hpp"
#include "platform/media/CaptureDevice.hpp"

namespace media {

class CameraDevices {
  public:
    CameraDevices() = default;
    explicit CameraDevices(std::shared_ptr<CaptureDevice> back) : fixed_(std::move(back)), isFixed_(true) {}
    virtual ~CameraDevices() = default;

    // None when the machine has none.
    virtual std::shared_ptr<CaptureDevice> backWideAngleCamera();

    static CameraDevices& shared() { return foundation::Shared<CameraDevices>::ref(); }

  private:
    std::shared_ptr<CaptureDevice> fixed_;
    bool isFixed_ = false;
};

} // namespace media
