/*
 * Holds the table of known devices and the process's current device with an optional window size.
 * Lookups read only the constant table, while the current profile and window share one mutex and
 * are handed out as copies. Choosing a device also drops the window size, so a window size must be
 * set after the device, not before.
 */
#include "platform/device/DeviceProfile.hpp"

#include <cstdlib>
#include <mutex>

namespace device {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

struct State {
    DeviceProfile profile;
    std::optional<Size> window;
};

State& state() {
    // Index 1 is the iPhone 14 entry; reordering the table changes the default device.
    static State s{knownProfiles()[1], std::nullopt};
    return s;
}

} // namespace

const std::vector<DeviceProfile>& knownProfiles() {
    static const std::vector<DeviceProfile> profiles = {
        {"iPhone SE (1st generation)",
         "iPhone8,4",
         Idiom::phone,
         {320, 568},
         2,
         {20, 0, 0, 0},
         BiometryType::touchID,
         true},
        {"iPhone 14", "iPhone14,7", Idiom::phone, {390, 844}, 3, {47, 0, 34, 0}, BiometryType::faceID, true},
        {"iPhone 8 Plus",
         "iPhone10,2",
         Idiom::phone,
         {414, 736},
         3,
         {20, 0, 0, 0},
         BiometryType::touchID,
         true},
        {"iPad Pro (12.9-inch) (6th generation)",
         "iPad14,5",
         Idiom::pad,
         {1024, 1366},
         2,
         {24, 0, 20, 0},
         BiometryType::faceID,
         true},
    };
    return profiles;
}

std::optional<DeviceProfile> profileNamed(std::string_view name) {
    for (const auto& profile : knownProfiles()) {
        if (profile.name == name) return profile;
    }
    return std::nullopt;
}

std::optional<DeviceProfile> profileMatching(std::string_view name) {
    // The exact name goes first, so a name that is also the start of a longer one still finds its
    // own profile.
    if (auto exact = profileNamed(name)) return exact;
    std::optional<DeviceProfile> found;
    for (const auto& profile : knownProfiles()) {
        // "iPhone 8" finds the iPhone 8 Plus, but "iPhone" starts three names and gives none. An
        // empty name would start them all, so it is skipped.
        if (name.empty() || profile.name.rfind(name, 0) != 0) continue;
        if (found) return std::nullopt; // ambiguous
        found = profile;
    }
    return found;
}

DeviceProfile current() {
    std::lock_guard guard(lock());
    return state().profile;
}

void setCurrent(const DeviceProfile& profile) {
    std::lock_guard guard(lock());
    state().profile = profile;
    // A window size chosen for the former device must not carry over to the new screen.
    state().window.reset();
    ::setenv("SIMULATOR_MODEL_IDENTIFIER", profile.modelIdentifier.c_str(), 1);
}

Size windowSize() {
    std::lock_guard guard(lock());
    return state().window ? *state().window : state().profile.screenSize;
}

void setWindowSize(std::optional<Size> size) {
    std::lock_guard guard(lock());
    // Passing none goes back to the screen's size.
    state().window = size;
}

} // namespace device
