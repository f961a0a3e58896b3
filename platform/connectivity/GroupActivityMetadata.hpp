#pragma once
// What the system shows of a group activity.
#include <string>

namespace connectivity {

struct GroupActivityMetadata {
    enum class Kind { generic };
    std::string title;
    Kind type = Kind::generic;
};

} // namespace connectivity
