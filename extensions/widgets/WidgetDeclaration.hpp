#pragma once
// A widget as the gallery offers it: its kind, texts, families and configuration intent class.
#include <string>
#include <vector>

#include "platform/declarative/WidgetFamily.hpp"

struct WidgetDeclaration {
    std::string kind;
    std::string displayName;
    std::string description;
    std::vector<declarative::WidgetFamily> supportedFamilies;
    std::string intentClass;
};
