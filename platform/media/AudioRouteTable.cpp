/*
 * Tells what kind of port a sink is by trying an ordered table of patterns against its properties.
 * Each row names a property and a piece of text to find in it, ignoring case, and the first row
 * that matches decides. The order of the rows is therefore part of the rule: active profile, then
 * port, form factor and bus.
 */
#include "platform/media/AudioRouteTable.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace media {
namespace {

// An empty text never matches a pattern from the table, so a property that is not set is passed
// over.
bool containsIgnoringCase(std::string_view text, std::string_view pattern) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto it = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != text.end();
}

// Returns a reference into the sink, so it must not outlive the sink. The bus case leaves the
// switch for the final return, which gives every path a value.
const std::string& fieldOf(const SinkDescription& sink, AudioRouteTable::Field field) {
    switch (field) {
    case AudioRouteTable::Field::profile:
        return sink.cardProfile;
    case AudioRouteTable::Field::port:
        return sink.activePort;
    case AudioRouteTable::Field::formFactor:
        return sink.formFactor;
    case AudioRouteTable::Field::bus:
        break;
    }
    return sink.bus;
}

} // namespace

// Specific rows must stay above general ones. A USB sink whose port is "analog-output-headphones"
// is headphones, because the port rows come before the bus row that would make it usbAudio. The
// table is built on first use and then kept, so the reference stays valid.
const std::vector<AudioRouteTable::Row>& AudioRouteTable::rows() {
    using F = Field;
    using P = AudioPortType;
    // Bluetooth profiles first: a headset's card offers both and the active one decides
    // ("a2dp_sink", "a2dp-sink-aac"; "headset_head_unit", "handsfree_head_unit", "headset-head-unit-msbc").
    static const std::vector<Row> rows = {
        {F::profile, "a2dp", P::bluetoothA2DP},
        {F::profile, "head_unit", P::bluetoothHFP},
        {F::profile, "head-unit", P::bluetoothHFP},
        {F::profile, "handsfree", P::bluetoothHFP},
        // Jack and device ports ("analog-output-headphones", "headphone-output", "[Out] Headphones").
        {F::port, "headphone", P::headphones},
        {F::port, "headset", P::headsetMic},
        {F::port, "earpiece", P::builtInReceiver},
        {F::port, "handset", P::builtInReceiver},
        {F::port, "hdmi", P::HDMI},
        {F::port, "lineout", P::lineOut},
        {F::port, "line-out", P::lineOut},
        {F::port, "iec958", P::lineOut},
        {F::port, "spdif", P::lineOut},
        {F::port, "speaker", P::builtInSpeaker},
        // Sinks without named ports tell what they are by their properties.
        {F::formFactor, "headphone", P::headphones},
        {F::formFactor, "headset", P::headsetMic},
        {F::formFactor, "hands-free", P::bluetoothHFP},
        {F::formFactor, "handset", P::builtInReceiver},
        {F::formFactor, "car", P::carAudio},
        {F::formFactor, "speaker", P::builtInSpeaker},
        {F::bus, "bluetooth", P::bluetoothA2DP},
        {F::bus, "usb", P::usbAudio},
    };
    return rows;
}

// The profile "headset-head-unit-msbc" fails "a2dp" and "head_unit", then matches "head-unit" and
// gives bluetoothHFP; its port is never looked at.
AudioPortType AudioRouteTable::portType(const SinkDescription& sink) {
    for (const Row& row : rows()) {
        if (containsIgnoringCase(fieldOf(sink, row.field), row.contains)) return row.type;
    }
    // A sink that matches no row, such as one with all its properties empty, counts as the
    // built-in speaker.
    return AudioPortType::builtInSpeaker;
}

} // namespace media
