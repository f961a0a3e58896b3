#include "platform/store/AppVersion.hpp"

#include "platform/foundation/Shared.hpp"

namespace store {

AppVersion& AppVersion::shared() {
    return foundation::Shared<AppVersion>::ref();
}

std::shared_ptr<AppVersion> AppVersion::makeShared() {
#ifdef VARNEL_BUILD_VERSION
    return std::make_shared<AppVersion>(std::string(VARNEL_BUILD_VERSION));
#else
    return std::make_shared<AppVersion>(std::nullopt);
#endif
}

} // namespace store
