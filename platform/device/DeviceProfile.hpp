#pragma once
// The device the system runs as: model, idiom, screen, safe areas and capabilities. Hosts pick a
// profile (--device NAME); tests set one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.hpp"

namespace device {

enum class Idiom { phone, pad };
enum class BiometryType { none, touchID, faceID };

// The toolkit's geometry values; the names stay for callers that speak of the device.
using Size = graphics::Size;
using EdgeInsets = graphics::EdgeInsets;

struct DeviceProfile {
    std::string name;            // "iPhone SE (1st generation)"
    std::string modelIdentifier; // "iPhone8,4"
    Idiom idiom = Idiom::phone;
    Size screenSize; // points, portrait
    double scale = 2;
    EdgeInsets safeAreaInsets; // portrait
    BiometryType biometry = BiometryType::none;
    bool hasPasscode = true;
};

const std::vector<DeviceProfile>& knownProfiles();
std::optional<DeviceProfile> profileNamed(std::string_view name);
// The profile of that name, else the only one whose name starts with it ("iPad Pro (12.9-inch)").
std::optional<DeviceProfile> profileMatching(std::string_view name);

// The running device (default: the 6.1-inch phone). Setting it also sets
// SIMULATOR_MODEL_IDENTIFIER, where the device model is read from on this platform.
DeviceProfile current();
void setCurrent(const DeviceProfile& profile);

// The first window's size (a pad's split view makes it narrower than the screen); the screen's
// portrait size until set.
Size windowSize();
void setWindowSize(std::optional<Size> size);

} // namespace device
