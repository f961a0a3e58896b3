#pragma once
// Random (version 4) UUIDs in their upper-case text form.
#include <string>

namespace foundation {

std::string makeUUID();
bool isUUID(const std::string& text);

} // namespace foundation
