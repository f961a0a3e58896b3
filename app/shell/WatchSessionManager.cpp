/*
 * Links the app to the watch session, which may be null on a device without one. Outgoing settings
 * are built and sent by WatchSettings; incoming user info passes through bookmarkRecord, which
 * turns it into a record or nothing, and then to the bookmark store by way of the main run loop.
 * The session is the only state held here.
 */
#include "app/shell/WatchSessionManager.hpp"

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/WatchSettings.hpp"
#include "app/shell/ConversionDictionary.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/foundation/UUID.hpp"

namespace {

using foundation::PropertyDictionary;
using foundation::PropertyValue;

const PropertyValue* entryNamed(const PropertyDictionary& d, std::string_view key) {
    auto at = d.find(key);
    return at == d.end() ? nullptr : &at->second;
}

} // namespace

WatchSessionManager::WatchSessionManager(std::shared_ptr<connectivity::WatchSession> session)
    : watchSession_(std::move(session)) {}

WatchSessionManager& WatchSessionManager::shared() {
    return foundation::Shared<WatchSessionManager>::ref();
}

std::shared_ptr<WatchSessionManager> WatchSessionManager::makeShared() {
    // The manager has to be owned by a shared_ptr, as activate hands out weak_from_this, which
    // would be empty otherwise.
    return std::make_shared<WatchSessionManager>(
        connectivity::WatchSession::isSupported() ? connectivity::WatchSession::defaultSession() : nullptr);
}

void WatchSessionManager::activate() {
    if (!watchSession_) return;
    // The delegate is set before activation so that news arriving during activation finds it; the
    // reference is weak, so the session does not keep the manager alive.
    watchSession_->setDelegate(weak_from_this());
    watchSession_->activate();
}

PropertyDictionary WatchSessionManager::settingsDictionary() {
    return WatchSettings::dictionary();
}

void WatchSessionManager::sendSettings() {
    WatchSettings::send(watchSession_.get());
}

std::optional<QuondelTapeItem> WatchSessionManager::bookmarkRecord(const PropertyDictionary& userInfo,
                                                                   foundation::Date now) {
    const auto* entry = entryNamed(userInfo, "bookmark");
    const auto* bookmark = entry ? entry->dictionary() : nullptr;
    if (!bookmark) return std::nullopt;
    // Each call makes a new UUID, so the same bookmark received twice becomes two records with
    // different identities.
    return ConversionDictionary::record(*bookmark, foundation::makeUUID(), now);
}

void WatchSessionManager::didReceiveUserInfo(const PropertyDictionary& userInfo) {
    auto item = bookmarkRecord(userInfo, foundation::Date::now());
    if (!item) return;
    // The record is moved into the closure, which owns it until the main loop runs it and does not
    // depend on this manager or on userInfo. The result of the add is dropped.
    foundation::RunLoop::main().post(
        [item = std::move(*item)] { (void)QuondelDBManager::shared().add(item); });
}

// The session's other news needs nothing of the app.
void WatchSessionManager::activationDidComplete(connectivity::ActivationState,
                                                const std::optional<std::string>&) {}
void WatchSessionManager::sessionDidBecomeInactive() {}
void WatchSessionManager::sessionDidDeactivate() {}
void WatchSessionManager::didReceiveApplicationContext(const PropertyDictionary&) {}
void WatchSessionManager::didFinishUserInfoTransfer(const std::optional<std::string>&) {}
