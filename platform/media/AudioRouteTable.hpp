#pragma once
// From what the sound server says of its default output to the route's port type: an ordered
// table of name patterns over the card's profile, the sink's active port and its device
// properties. The first row that matches decides; an output nothing matches is a speaker.
#include <string_view>
#include <vector>

#include "platform/media/AudioRoute.hpp"
#include "platform/media/SinkDescription.hpp"

namespace media {

class AudioRouteTable {
  public:
    enum class Field { profile, port, formFactor, bus };
    struct Row {
        Field field;
        std::string_view contains; // matched case-insensitively anywhere in the field
        AudioPortType type;
    };

    static const std::vector<Row>& rows();
    static AudioPortType portType(const SinkDescription& sink);
};

} // namespace media
