/*
 * Pairs a layout item with one of its attributes and builds constraints from that pair. Making a
 * constraint leaves the anchor unchanged, so one anchor can serve several.
 */
#pragma once
// An attribute of a layout item that makes constraints with another anchor or a constant.
#include <memory>

#include "platform/ui/LayoutAttribute.hpp"
#include "platform/ui/LayoutItem.hpp"

namespace ui {

// Declaring the class is enough, as it appears only inside shared_ptr return types; code that uses
// a result needs LayoutConstraint.hpp.
class LayoutConstraint;

class LayoutAnchor {
  public:
    LayoutAnchor(LayoutItem item, LayoutAttribute attribute)
        : item_(std::move(item)), attribute_(attribute) {}
    const LayoutItem& item() const { return item_; }
    LayoutAttribute attribute() const { return attribute_; }

    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& other, double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAnchor& other,
                                                                     double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& other,
                                                                  double constant = 0) const;
    // Dimension anchors.
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;
    // The constant has no default here, which keeps a call with one number unambiguous: (other, 2)
    // adds 2 and does not double.
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& other, double multiplier,
                                                        double constant) const;

  private:
    // Refers to its view or guide weakly, so an anchor keeps neither alive.
    LayoutItem item_;
    LayoutAttribute attribute_;
};

} // namespace ui
