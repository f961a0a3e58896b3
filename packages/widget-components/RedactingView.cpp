/*
 * Picks the plain or the changed content at each build; the differing ids keep the two apart as
 * separate identities.
 */
#include "packages/widget-components/RedactingView.hpp"

declarative::AnyView RedactingView::body(const declarative::Environment& environment) const {
    if (declarative::isEmpty(environment.redactionReasons)) return content.id("plain");
    return modifier(content).id("redacted");
}
