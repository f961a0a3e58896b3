#include "platform/media/CameraDevices.hpp"

#include <cstdlib>
#include <filesystem>

#include "platform/media/FileCamera.hpp"

namespace media {

std::shared_ptr<CaptureDevice> CameraDevices::backWideAngleCamera() {
    if (isFixed_) return fixed_;
    const char* file = std::getenv("VARNEL_CAMERA_FILE");
    if (!file || !*file) return nullptr;
    auto camera = std::make_shared<FileCamera>(std::filesystem::path(file));
    if (!camera->canOpen()) return nullptr;
    return camera;
}

} // namespace media
