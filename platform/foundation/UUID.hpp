#pragma once
// Random (version 4) UUIDs in their upper-case text form: 122 bits from the system's random
// source for every id, so ids drawn by two installations, or by two processes forked from one,
// do not meet.
#include <string>

namespace foundation {

std::string makeUUID();
bool isUUID(const std::string& text);

} // namespace foundation
