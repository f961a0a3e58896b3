#pragma once
// Layout constraints between anchors of views and layout guides:
//   first.attribute  <relation>  multiplier × second.attribute + constant   @ priority
// Active constraints live on the nearest common ancestor of their items and are solved for the
// whole tree with LinearSolver when the tree lays out.
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.hpp"

namespace ui {

class View;
class LayoutGuide;
class LayoutConstraint;

enum class LayoutAttribute {
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
    firstBaseline,
    lastBaseline,
    notAnAttribute
};
enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };
enum class LayoutAxis { horizontal, vertical };

namespace LayoutPriority {
constexpr double required = 1000;
constexpr double defaultHigh = 750;
constexpr double defaultLow = 250;
constexpr double fittingSizeLevel = 50;
} // namespace LayoutPriority

// A view or a layout guide.
struct LayoutItem {
    std::weak_ptr<View> view;
    std::weak_ptr<LayoutGuide> guide;
    bool isNull() const { return view.expired() && guide.expired(); }
    // The view the item lives in (the guide's owning view).
    std::shared_ptr<View> owningView() const;
};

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
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& other, double multiplier,
                                                        double constant) const;

  private:
    LayoutItem item_;
    LayoutAttribute attribute_;
};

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
    friend class LayoutEngine;
    friend class View;
    LayoutConstraint() = default;
    void invalidate();
    LayoutItem first_;
    LayoutAttribute firstAttribute_ = LayoutAttribute::notAnAttribute;
    LayoutRelation relation_ = LayoutRelation::equal;
    LayoutItem second_;
    LayoutAttribute secondAttribute_ = LayoutAttribute::notAnAttribute;
    double multiplier_ = 1;
    double constant_ = 0;
    double priority_ = LayoutPriority::required;
    std::string identifier_;
    bool active_ = false;
    bool broken_ = false;
    std::weak_ptr<View> holder_;
};

// A rectangle for constraints: a view's safe area, its layout margins, or a free guide that
// constraints place (its layoutFrame is filled in by the solve).
// The anchors every layout item (view or guide) offers; Item provides anchor(attribute).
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
    Item& self() { return static_cast<Item&>(*this); }
};

class LayoutGuide : public std::enable_shared_from_this<LayoutGuide>, public LayoutAnchors<LayoutGuide> {
  public:
    enum class Kind { custom, safeArea, layoutMargins };
    explicit LayoutGuide(Kind kind = Kind::custom) : kind_(kind) {}

    Kind kind() const { return kind_; }
    std::shared_ptr<View> owningView() const { return owner_.lock(); }
    // In the owning view's coordinates.
    graphics::Rect layoutFrame() const;
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

  private:
    friend class View;
    friend class LayoutEngine;
    friend class LayoutAnchors<LayoutGuide>;
    LayoutAnchor anchor(LayoutAttribute a) { return LayoutAnchor(LayoutItem{{}, weak_from_this()}, a); }
    Kind kind_;
    std::weak_ptr<View> owner_;
    graphics::Rect customFrame_;
    std::string identifier_;
};

// Solves the constraints of the tree under `root` and sets the frames of the views they place.
class LayoutEngine {
  public:
    struct Report {
        std::size_t variables = 0;
        std::size_t constraints = 0;
        std::vector<std::shared_ptr<LayoutConstraint>> broken;
    };
    static Report solve(View& root);
};

} // namespace ui
