/*
 * Calls the chosen builder, which must be set, and tags its view by branch.
 */
#include "packages/widget-components/ConditionalContent.hpp"

declarative::AnyView ConditionalContent::body(const declarative::Environment&) const {
    return value ? trueContent().id("true") : falseContent().id("false");
}
