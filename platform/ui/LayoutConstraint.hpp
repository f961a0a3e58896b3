#pragma once
// Layout constraints between anchors of views and layout guides:
//   first.attribute  <relation>  multiplier × second.attribute + constant   @ priority
// Active constraints live on the nearest common ancestor of their items and are solved for the
// whole tree by LayoutEngine when the tree lays out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutAttribute.hpp"
#include "platform/ui/LayoutItem.hpp"

namespace ui {

class LayoutGuide;
class View;

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
  public:
    static std::shared_ptr<LayoutConstraint> make(LayoutItem first, LayoutAttribute firstAttribute,
                                                  LayoutRelation relation, LayoutItem second,
                                                  LayoutAttribute secondAttribute, double multiplier,
                                                  double constant);

    const LayoutItem& firstItem() const { return first_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    const LayoutItem& secondItem() const { return second_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double c);
    double priority() const { return priority_; }
    // Between 1 and 1000; a required constraint cannot be made optional once active (as on the platform).
    void setPriority(double p);
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }
    bool isActive() const { return active_; }
    void setActive(bool active);
    // Set by the last solve when the constraint could not be kept as required.
    bool wasBroken() const { return broken_; }

    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    std::string description() const;

  private:
    friend class LayoutSystem;
    friend class View;
    LayoutConstraint() = default;
    void invalidate();
    // What every layout pass reads first.
    std::uint64_t serial_ = 0;                               // tells constraints apart (addresses are reused)
    std::size_t layoutEntry_ = static_cast<std::size_t>(-1); // where the last layout pass put it
    double constant_ = 0;
    double priority_ = LayoutPriority::required;
    double multiplier_ = 1;
    LayoutAttribute firstAttribute_ = LayoutAttribute::notAnAttribute;
    LayoutAttribute secondAttribute_ = LayoutAttribute::notAnAttribute;
    LayoutRelation relation_ = LayoutRelation::equal;
    bool active_ = false;
    bool broken_ = false;
    // The constant has changed since the constraint was made: the solver keeps it editable.
    bool edited_ = false;
    // The items as made, for layout passes (read only while the weak references hold).
    View* firstView_ = nullptr;
    View* secondView_ = nullptr;
    LayoutGuide* firstGuide_ = nullptr;
    LayoutGuide* secondGuide_ = nullptr;
    LayoutItem first_;
    LayoutItem second_;
    std::string identifier_;
    std::weak_ptr<View> holder_;
};

} // namespace ui
