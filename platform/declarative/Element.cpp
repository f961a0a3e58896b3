/*
 * Sizes are measured once per distinct proposal, and children draw inside a saved and restored
 * Cairo state.
 */
#include "platform/declarative/Element.hpp"

#include <cairo.h>

namespace declarative {

Size Element::size(ProposedSize proposal) {
    for (const auto& [asked, answer] : sizes_)
        if (asked == proposal) return answer;
    Size answer = measure(proposal);
    sizes_.emplace_back(proposal, answer);
    return answer;
}

void Element::drawChild(cairo_t* cr, const Element& child) {
    cairo_save(cr);
    AffineTransform t = child.transformToParent();
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);
    child.draw(cr);
    cairo_restore(cr);
}

void WrapperElement::place(const Rect& frame) {
    Element::place(frame);
    // The child sits at the origin because the wrapper's own transform already carries the frame's
    // offset.
    child_->place(Rect{0, 0, frame.size.width, frame.size.height});
}

} // namespace declarative
