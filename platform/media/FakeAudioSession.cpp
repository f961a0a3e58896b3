/*
 * Logs each setCategory and setActive call as text, then answers by the failure flags, so a
 * refused call is in the log too.
 */
#include "platform/media/FakeAudioSession.hpp"

namespace media {
namespace {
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
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a category is added.
    return "";
}
} // namespace

bool FakeAudioSession::setCategory(AudioSessionCategory category) {
    calls.push_back(std::string("category:") + categoryName(category));
    return !failCategory;
}

bool FakeAudioSession::setActive(bool active) {
    calls.push_back(std::string("active:") + (active ? "1" : "0"));
    return !failActivation;
}

} // namespace media
