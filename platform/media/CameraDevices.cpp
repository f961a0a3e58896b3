#include "platform/media/CameraDevices.hpp"

#include <cstdlib>

#include "platform/media/FileCamera.hpp"
#include "platform/media/V4L2Camera.hpp"

namespace media {

std::shared_ptr<CaptureDevice> CameraDevices::backWideAngleCamera() {
    if (isFixed_) return fixed_;
    // A photo named by the user wins over a camera: it is asked for on purpose.
    if (const char* file = std::getenv("VARNEL_CAMERA_FILE"); file && *file) {
        auto camera = std::make_shared<FileCamera>(std::filesystem::path(file));
        return camera->canOpen() ? camera : nullptr;
    }
    for (const auto& device : V4L2Camera::captureDevices(deviceFolder_)) {
        auto camera = std::make_shared<V4L2Camera>(device);
        if (camera->canOpen()) return camera;
    }
    return nullptr;
}

} // namespace media
