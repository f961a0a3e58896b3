#pragma once
// Why a JSON form could not be read: a missing key, a value of the wrong type, or bytes that are
// not JSON. Reads that fail give this and no partial value.
#include <string>

struct DecodingError {
    std::string description;

    bool operator==(const DecodingError&) const = default;
};
