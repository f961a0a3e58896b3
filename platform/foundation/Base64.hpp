#pragma once
// Base64 in the standard alphabet with padding, no line breaks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

std::string base64Encode(const std::vector<std::uint8_t>& data);
// None for text that is not such Base64.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace foundation
