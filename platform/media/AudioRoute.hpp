#pragma once
// The output route of the audio session: the kinds of output port a route can have.
#include <string_view>
#include <vector>

namespace media {

enum class AudioPortType {
    builtInSpeaker,
    builtInReceiver,
    headphones,
    headsetMic,
    bluetoothA2DP,
    bluetoothHFP,
    bluetoothLE,
    lineOut,
    HDMI,
    airPlay,
    carAudio,
    usbAudio
};

// "headphones", "bluetoothA2DP"... (for messages and test names).
std::string_view name(AudioPortType type);

struct AudioRouteDescription {
    std::vector<AudioPortType> outputs;
    bool operator==(const AudioRouteDescription&) const = default;
};

} // namespace media
