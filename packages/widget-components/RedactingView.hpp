#pragma once
// A view changed while the environment holds any redaction reason (placeholder, privacy...), shown
// unchanged otherwise.
#include <functional>

#include "platform/declarative/AnyView.hpp"

struct RedactingView {
    declarative::AnyView content;
    std::function<declarative::AnyView(declarative::AnyView)> modifier;

    declarative::AnyView body(const declarative::Environment& environment) const;
};
