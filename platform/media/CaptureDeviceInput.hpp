#pragma once
// A session's input from a camera.
#include <memory>

#include "platform/media/CaptureDevice.hpp"

namespace media {

class CaptureDeviceInput {
  public:
    // None when the device cannot be opened.
    static std::shared_ptr<CaptureDeviceInput> make(std::shared_ptr<CaptureDevice> device) {
        if (!device || !device->canOpen()) return nullptr;
        return std::shared_ptr<CaptureDeviceInput>(new CaptureDeviceInput(std::move(device)));
    }
    const std::shared_ptr<CaptureDevice>& device() const { return device_; }

  private:
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}
    std::shared_ptr<CaptureDevice> device_;
};

} // namespace media
