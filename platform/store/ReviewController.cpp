#include "platform/store/ReviewController.hpp"

#include <atomic>
#include <mutex>

#include "platform/foundation/Console.hpp"

namespace store {
namespace {
std::atomic<int>& counter() {
    static std::atomic<int> c{0};
    return c;
}
struct VersionOverride {
    std::mutex mutex;
    bool active = false;
    std::optional<std::string> version;
};
VersionOverride& versionOverride() {
    static auto* v = new VersionOverride();
    return *v;
}
} // namespace

void ReviewController::requestReview() {
    ++counter();
    foundation::console::print("Store: review requested");
}

int ReviewController::requestCount() {
    return counter().load();
}
void ReviewController::resetRecord() {
    counter() = 0;
}

std::optional<std::string> appBuildVersion() {
    auto& o = versionOverride();
    std::lock_guard guard(o.mutex);
    if (o.active) return o.version;
#ifdef VARNEL_BUILD_VERSION
    return std::string(VARNEL_BUILD_VERSION);
#else
    return std::nullopt;
#endif
}

std::string appShortVersion() {
#ifdef VARNEL_SHORT_VERSION
    return VARNEL_SHORT_VERSION;
#else
    return "1.0";
#endif
}

void setAppBuildVersionForTesting(std::optional<std::string> version) {
    auto& o = versionOverride();
    std::lock_guard guard(o.mutex);
    o.active = true;
    o.version = std::move(version);
}

void resetAppBuildVersionForTesting() {
    auto& o = versionOverride();
    std::lock_guard guard(o.mutex);
    o.active = false;
    o.version.reset();
}

} // namespace store
