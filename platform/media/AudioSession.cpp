#include "platform/media/AudioSession.hpp"

#include <cstdlib>
#include <string_view>

namespace media {
namespace {
std::mutex& slotMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<AudioSession>& slot() {
    static auto* s = new std::shared_ptr<AudioSession>();
    return *s;
}
const char* categoryName(AudioSessionCategory c) {
    switch (c) {
    case AudioSessionCategory::ambient:
        return "ambient";
    case AudioSessionCategory::soloAmbient:
        return "soloAmbient";
    case AudioSessionCategory::playback:
        return "playback";
    case AudioSessionCategory::record:
        return "record";
    case AudioSessionCategory::playAndRecord:
        return "playAndRecord";
    }
    return "";
}
} // namespace

std::shared_ptr<AudioSession> AudioSession::shared() {
    std::lock_guard guard(slotMutex());
    if (!slot()) slot() = std::make_shared<SystemAudioSession>();
    return slot();
}

void AudioSession::setShared(std::shared_ptr<AudioSession> session) {
    std::lock_guard guard(slotMutex());
    slot() = std::move(session);
}

AudioRouteDescription SystemAudioSession::currentRoute() const {
    const char* env = std::getenv("VARNEL_AUDIO_ROUTE");
    std::string_view route = env ? env : "";
    if (route == "headphones") return {{AudioPortType::headphones}};
    if (route == "bluetooth") return {{AudioPortType::bluetoothA2DP}};
    return {{AudioPortType::builtInSpeaker}};
}

bool SystemAudioSession::setCategory(AudioSessionCategory category) {
    std::lock_guard guard(mutex_);
    category_ = category;
    return true;
}

bool SystemAudioSession::setActive(bool active) {
    std::lock_guard guard(mutex_);
    active_ = active;
    return true;
}

bool FakeAudioSession::setCategory(AudioSessionCategory category) {
    calls.push_back(std::string("category:") + categoryName(category));
    return !failCategory;
}

bool FakeAudioSession::setActive(bool active) {
    calls.push_back(std::string("active:") + (active ? "1" : "0"));
    return !failActivation;
}

} // namespace media
