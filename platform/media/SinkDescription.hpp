#pragma once
// What the sound server says of its default output: the sink, its active port, the active profile
// of the card it belongs to, and the device properties that tell a Bluetooth or USB device apart.
#include <string>

namespace media {

struct SinkDescription {
    std::string sinkName;    // "alsa_output.pci-0000_00_1f.3.analog-stereo"
    std::string activePort;  // "analog-output-headphones"; empty for a sink without ports
    std::string cardProfile; // "a2dp_sink", "output:analog-stereo"; empty without a card
    std::string bus;         // device.bus: "bluetooth", "usb", "pci"...
    std::string formFactor;  // device.form_factor: "headphone", "headset", "speaker"...
    bool operator==(const SinkDescription&) const = default;
};

} // namespace media
