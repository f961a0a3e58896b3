/*
 * Feeds AudioRouteTable::portType() with descriptions of sinks and checks the port type it picks.
 * The first test runs a table of typical outputs, one description per row; the second keeps one
 * Bluetooth headset and changes only its card profile. No sound server is needed, since the
 * descriptions are plain strings.
 */
#include <gtest/gtest.h>

#include "platform/media/AudioRouteTable.hpp"

using media::AudioPortType;
using media::AudioRouteTable;
using media::SinkDescription;

// Names as PulseAudio and PipeWire report them for common outputs.
TEST(AudioRouteTable, PortsProfilesAndPropertiesOfRealOutputs) {
    // `what` only labels a failure, so the row can be found.
    struct Row {
        const char* what;
        SinkDescription sink;
        AudioPortType expected;
    };
    // Several rows differ in one string, to show which one decides. "analog-output" on "pci" is
    // the built-in speaker, on "usb" it is USB audio, and on "usb" with "headset" last it is a
    // headset. "headphone-output" on "bluetooth" is A2DP, not headphones. A sink with nothing but
    // a name falls back to the built-in speaker, and a Bluetooth sink without port or profile to
    // A2DP.
    const Row rows[] = {
        {"laptop speakers",
         {"alsa_output.pci.analog-stereo", "analog-output-speaker", "output:analog-stereo", "pci", ""},
         AudioPortType::builtInSpeaker},
        {"headphone jack",
         {"alsa_output.pci.analog-stereo", "analog-output-headphones", "output:analog-stereo", "pci", ""},
         AudioPortType::headphones},
        {"UCM headphones",
         {"alsa_output.sof", "[Out] Headphones", "HiFi", "pci", ""},
         AudioPortType::headphones},
        {"UCM speaker",
         {"alsa_output.sof", "[Out] Speaker", "HiFi", "pci", ""},
         AudioPortType::builtInSpeaker},
        {"wired headset",
         {"alsa_output.pci.analog-stereo", "analog-output-headset", "output:analog-stereo", "pci", ""},
         AudioPortType::headsetMic},
        {"desktop line out",
         {"alsa_output.pci.analog-stereo", "analog-output-lineout", "output:analog-stereo", "pci", ""},
         AudioPortType::lineOut},
        {"HDMI monitor",
         {"alsa_output.pci.hdmi-stereo", "hdmi-output-0", "output:hdmi-stereo", "pci", ""},
         AudioPortType::HDMI},
        {"optical out",
         {"alsa_output.pci.iec958-stereo", "iec958-stereo-output", "output:iec958-stereo", "pci", ""},
         AudioPortType::lineOut},
        {"Bluetooth A2DP",
         {"bluez_sink.00_11.a2dp_sink", "headphone-output", "a2dp_sink", "bluetooth", "headphone"},
         AudioPortType::bluetoothA2DP},
        {"PipeWire A2DP AAC",
         {"bluez_output.00_11.1", "headphone-output", "a2dp-sink-aac", "bluetooth", "headset"},
         AudioPortType::bluetoothA2DP},
        {"Bluetooth HSP",
         {"bluez_sink.00_11.headset_head_unit", "headset-output", "headset_head_unit", "bluetooth",
          "headset"},
         AudioPortType::bluetoothHFP},
        {"Bluetooth HFP",
         {"bluez_sink.00_11.handsfree_head_unit", "handsfree-output", "handsfree_head_unit", "bluetooth",
          "hands-free"},
         AudioPortType::bluetoothHFP},
        {"PipeWire mSBC",
         {"bluez_output.00_11.0", "headset-output", "headset-head-unit-msbc", "bluetooth", ""},
         AudioPortType::bluetoothHFP},
        {"Bluetooth without a profile",
         {"bluez_sink.00_11", "", "", "bluetooth", ""},
         AudioPortType::bluetoothA2DP},
        {"USB headset",
         {"alsa_output.usb.analog-stereo", "analog-output", "output:analog-stereo", "usb", "headset"},
         AudioPortType::headsetMic},
        {"USB DAC",
         {"alsa_output.usb.analog-stereo", "analog-output", "output:analog-stereo", "usb", ""},
         AudioPortType::usbAudio},
        {"null sink", {"varnel_null", "", "", "", ""}, AudioPortType::builtInSpeaker},
        {"plain analog out",
         {"alsa_output.pci.analog-stereo", "analog-output", "output:analog-stereo", "pci", ""},
         AudioPortType::builtInSpeaker},
    };
    // Compared by name, so a mismatch reads as words, and with EXPECT, so one wrong row doesn't
    // hide those after it.
    for (const auto& row : rows)
        EXPECT_EQ(media::name(AudioRouteTable::portType(row.sink)), media::name(row.expected)) << row.what;
}

TEST(AudioRouteTable, TheActiveProfileDecidesForABluetoothCard) {
    // The same headset's card on its two profiles, matched in any letter case.
    SinkDescription headset{"bluez", "HEADSET-OUTPUT", "A2DP_SINK", "bluetooth", "headset"};
    // The port says headset here too, yet the A2DP profile wins, and upper case makes no
    // difference.
    EXPECT_EQ(AudioRouteTable::portType(headset), AudioPortType::bluetoothA2DP);
    headset.cardProfile = "headset_head_unit";
    // Only the profile changed, so it alone moved the result from A2DP to HFP.
    EXPECT_EQ(AudioRouteTable::portType(headset), AudioPortType::bluetoothHFP);
    // Pins the order of the table: its first row is an A2DP one.
    EXPECT_EQ(AudioRouteTable::rows().front().type, AudioPortType::bluetoothA2DP);
}
