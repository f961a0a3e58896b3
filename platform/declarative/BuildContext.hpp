#pragma once
// What building a view needs: the host's graph, the environment, the view's identity (its place
// in the tree) and the axis of the stack it sits in.
#include <optional>
#include <string>
#include <string_view>

#include "platform/declarative/Element.hpp"
#include "platform/declarative/Environment.hpp"

namespace declarative {

class ViewGraph;

struct BuildContext {
    ViewGraph* graph = nullptr;
    Environment environment;
    std::string identity;
    std::optional<Axis> stackAxis;

    // A child's context: its identity extended by `part`, outside any stack.
    BuildContext child(std::string_view part) const {
        BuildContext c = *this;
        c.identity.append("/").append(part);
        c.stackAxis.reset();
        return c;
    }
    // The context of a modifier's content: the same place in any stack.
    BuildContext modified(std::string_view part) const {
        BuildContext c = *this;
        c.identity.append(".").append(part);
        return c;
    }
};

} // namespace declarative
