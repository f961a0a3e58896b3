/*
 * Gives each kind of output port its enumerator's spelling as text.
 */
#include "platform/media/AudioRoute.hpp"

namespace media {

// The views point at string literals, so they stay valid for the whole run. With no default case,
// a compiler can warn when a new enumerator has no name here.
std::string_view name(AudioPortType type) {
    switch (type) {
    case AudioPortType::builtInSpeaker:
        return "builtInSpeaker";
    case AudioPortType::builtInReceiver:
        return "builtInReceiver";
    case AudioPortType::headphones:
        return "headphones";
    case AudioPortType::headsetMic:
        return "headsetMic";
    case AudioPortType::bluetoothA2DP:
        return "bluetoothA2DP";
    case AudioPortType::bluetoothHFP:
        return "bluetoothHFP";
    case AudioPortType::bluetoothLE:
        return "bluetoothLE";
    case AudioPortType::lineOut:
        return "lineOut";
    case AudioPortType::HDMI:
        return "HDMI";
    case AudioPortType::airPlay:
        return "airPlay";
    case AudioPortType::carAudio:
        return "carAudio";
    case AudioPortType::usbAudio:
        return "usbAudio";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

} // namespace media
