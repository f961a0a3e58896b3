#pragma once
// A rectangle for constraints: a view's safe area, its layout margins, or a free guide that
// constraints place (its layoutFrame is filled in by the solve).
#include <memory>
#include <string>

#include "platform/graphics/Geometry.hpp"
#include "platform/ui/LayoutAnchors.hpp"

namespace ui {

class View;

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
    friend class LayoutSystem;
    friend class LayoutAnchors<LayoutGuide>;
    LayoutAnchor anchor(LayoutAttribute a) { return LayoutAnchor(LayoutItem{{}, weak_from_this()}, a); }
    Kind kind_;
    std::weak_ptr<View> owner_;
    View* ownerView_ = nullptr; // for layout passes, while owner_ holds
    graphics::Rect customFrame_;
    std::string identifier_;
};

} // namespace ui
