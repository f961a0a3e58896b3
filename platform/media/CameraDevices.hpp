#pragma once
// Finds the cameras: the back wide-angle camera the scanner uses. The system answer is a file
// camera on $VARNEL_CAMERA_FILE (a photo or a folder of photos, also set by `varnel
// --camera-file PHOTO`), else the first video device of /dev that captures video (V4L2 through
// GStreamer), else none. Tests install a fixed answer with foundation::Shared, or look in a
// folder of their own.
#include <filesystem>
#include <memory>

#include "platform/foundation/Shared.hpp"
#include "platform/media/CaptureDevice.hpp"

namespace media {

class CameraDevices {
  public:
    CameraDevices() = default;
    explicit CameraDevices(std::shared_ptr<CaptureDevice> back) : fixed_(std::move(back)), isFixed_(true) {}
    // Video devices are looked for in `deviceFolder` instead of /dev.
    explicit CameraDevices(std::filesystem::path deviceFolder) : deviceFolder_(std::move(deviceFolder)) {}
    virtual ~CameraDevices() = default;

    // None when the machine has none.
    virtual std::shared_ptr<CaptureDevice> backWideAngleCamera();

    static CameraDevices& shared() { return foundation::Shared<CameraDevices>::ref(); }

  private:
    std::shared_ptr<CaptureDevice> fixed_;
    bool isFixed_ = false;
    std::filesystem::path deviceFolder_ = "/dev";
};

} // namespace media
