#pragma once
// Shrinks by 1 % while pressed (animated by a spring unless `disableAnimation`; the scale is the
// same either way).
#include "packages/widget-components/ButtonStyleConfiguration.hpp"
#include "platform/declarative/Font.hpp"

struct KTButtonHomeCellStyle {
    bool disableAnimation = false;
    declarative::AnyView makeBody(const ButtonStyleConfiguration& configuration) const;
};
