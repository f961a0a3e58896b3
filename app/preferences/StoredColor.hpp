#pragma once
// Colours in a settings store: data of a fixed shape of our own (a tag and four components), read
// back only when the shape matches exactly.
#include <optional>
#include <string_view>

#include "platform/foundation/Defaults.hpp"
#include "platform/graphics/Color.hpp"

std::optional<graphics::Color> colorForKey(const foundation::Defaults& store, std::string_view key);
// Stores the colour's data; a colour with a non-finite component is not stored (false).
bool setColor(foundation::Defaults& store, const graphics::Color& color, std::string_view key);
foundation::Data encodeColor(const graphics::Color& color);
std::optional<graphics::Color> decodeColor(const foundation::Data& data);
