#pragma once
// Name-based (version 5, SHA-1) UUIDs: the same name in the same namespace always gives the same
// identifier, so records made from old data keep one identity however often they are made.
#include <string>
#include <string_view>

// Upper-case text form; `space` is a UUID in text form.
std::string nameBasedUUID(std::string_view space, std::string_view name);
