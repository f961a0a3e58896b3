#pragma once
// One of two views by a condition: only the branch taken is made, and only when the body is
// built. The branches have identities of their own, so switching the condition switches them.
#include <functional>

#include "platform/declarative/AnyView.hpp"

struct ConditionalContent {
    bool value = false;
    std::function<declarative::AnyView()> trueContent;
    std::function<declarative::AnyView()> falseContent;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
