#pragma once
// Grows by 2 % while pressed (the spring of the platform is not animated here).
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct ScaleButtonStyle {
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
