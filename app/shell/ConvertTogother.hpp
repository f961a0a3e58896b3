#pragma once
// The group activity "Convert Together": no fields; encodes as an empty object.
#include <string>

#include "platform/connectivity/GroupActivityMetadata.hpp"

struct ConvertTogother {
    static constexpr const char* activityIdentifier = "com.halvenworks.quondel.ConvertTogother";
    // Titled with the localised "Convert Together", of the generic type.
    static connectivity::GroupActivityMetadata metadata();
    static std::string encode() { return "{}"; }
};
