/*
 * Gives a class named accessors for its anchors without virtual calls: each one casts to the
 * derived type, calls its anchor(attribute) and returns a new LayoutAnchor by value. The two
 * baseline attributes have no accessor here.
 */
#pragma once
// The anchors every layout item (view or guide) offers; Item provides anchor(attribute).
#include "platform/ui/LayoutAnchor.hpp"

namespace ui {

template <class Item> class LayoutAnchors {
  public:
    LayoutAnchor leadingAnchor() { return self().anchor(LayoutAttribute::leading); }
    LayoutAnchor trailingAnchor() { return self().anchor(LayoutAttribute::trailing); }
    LayoutAnchor leftAnchor() { return self().anchor(LayoutAttribute::left); }
    LayoutAnchor rightAnchor() { return self().anchor(LayoutAttribute::right); }
    LayoutAnchor topAnchor() { return self().anchor(LayoutAttribute::top); }
    LayoutAnchor bottomAnchor() { return self().anchor(LayoutAttribute::bottom); }
    LayoutAnchor widthAnchor() { return self().anchor(LayoutAttribute::width); }
    LayoutAnchor heightAnchor() { return self().anchor(LayoutAttribute::height); }
    LayoutAnchor centerXAnchor() { return self().anchor(LayoutAttribute::centerX); }
    LayoutAnchor centerYAnchor() { return self().anchor(LayoutAttribute::centerY); }

  private:
    // The cast is unchecked and valid only if Item itself derives from LayoutAnchors<Item>.
    Item& self() { return static_cast<Item&>(*this); }
};

} // namespace ui
