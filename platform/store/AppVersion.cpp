/*
 * Builds the process's version object from compile-time macros: without VARNEL_BUILD_VERSION the
 * build version is empty, and without VARNEL_SHORT_VERSION the short one is "1.0".
 */
#include "platform/store/AppVersion.hpp"

#include "platform/foundation/Shared.hpp"

namespace store {

AppVersion& AppVersion::shared() {
    return foundation::Shared<AppVersion>::ref();
}

std::shared_ptr<AppVersion> AppVersion::makeShared() {
#ifndef VARNEL_SHORT_VERSION
#define VARNEL_SHORT_VERSION "1.0"
#endif
#ifdef VARNEL_BUILD_VERSION
    return std::make_shared<AppVersion>(std::string(VARNEL_BUILD_VERSION), VARNEL_SHORT_VERSION);
#else
    return std::make_shared<AppVersion>(std::nullopt, VARNEL_SHORT_VERSION);
#endif
}

} // namespace store
