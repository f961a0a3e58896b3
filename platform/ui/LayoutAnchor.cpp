/*
 * Turns an anchor and either a second anchor or a plain number into a LayoutConstraint. Each
 * public method picks a relation and passes its operands to relate, which hands them to
 * LayoutConstraint::make. The result starts inactive and required, so the caller still has to
 * activate it.
 */
#include "platform/ui/LayoutAnchor.hpp"

#include "platform/ui/LayoutConstraint.hpp"

namespace ui {
namespace {
// A null b stands for a constant: the second item is left empty with notAnAttribute, so m has
// nothing to scale and the callers pass 1.
std::shared_ptr<LayoutConstraint> relate(const LayoutAnchor& a, LayoutRelation r, const LayoutAnchor* b,
                                         double m, double c) {
    return LayoutConstraint::make(a.item(), a.attribute(), r, b ? b->item() : LayoutItem{},
                                  b ? b->attribute() : LayoutAttribute::notAnAttribute, m, c);
}
} // namespace

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& o, double c) const {
    return relate(*this, LayoutRelation::equal, &o, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& o,
                                                                               double c) const {
    return relate(*this, LayoutRelation::greaterThanOrEqual, &o, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& o,
                                                                            double c) const {
    return relate(*this, LayoutRelation::lessThanOrEqual, &o, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double c) const {
    return relate(*this, LayoutRelation::equal, nullptr, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(double c) const {
    return relate(*this, LayoutRelation::greaterThanOrEqual, nullptr, 1, c);
}
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualToConstant(double c) const {
    return relate(*this, LayoutRelation::lessThanOrEqual, nullptr, 1, c);
}
// With both numbers given, m scales and c offsets: m 2 and c 8 against a width of 50 ask for 108.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& o, double m,
                                                                  double c) const {
    return relate(*this, LayoutRelation::equal, &o, m, c);
}

} // namespace ui
