#pragma once
// The shape the pointer takes over a view (a mouse or trackpad pointer hovering it). The
// interaction's delegate answers the style for the region under the pointer; the window finds the
// innermost view under the pointer that has one, and the window host draws it as the cursor.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/OpSet.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/ui/Interaction.hpp"

namespace ui {

class PointerInteraction;

// A shape drawn around the pointer: the path's origin lies at the pointer's tip.
struct PointerStyle {
    graphics::Path shape;
};

struct PointerRegion {
    graphics::Rect rect;
};

class PointerInteractionDelegate {
  public:
    enum class Op { styleForRegion };
    virtual ~PointerInteractionDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}.with(
            Op::styleForRegion,
            FOUNDATION_OVERRIDES(D, PointerInteractionDelegate, pointerInteractionStyleFor));
    }
    virtual std::optional<PointerStyle> pointerInteractionStyleFor(PointerInteraction&,
                                                                   const PointerRegion&) {
        return std::nullopt;
    }
};

class PointerInteraction : public Interaction {
  public:
    explicit PointerInteraction(std::weak_ptr<PointerInteractionDelegate> delegate = {})
        : delegate_(std::move(delegate)) {}
    std::string kind() const override { return "pointer"; }
    std::shared_ptr<PointerInteractionDelegate> delegate() const { return delegate_.lock(); }
    // The style over the interaction's view (the default region: the whole view); none when the
    // delegate gives none (the system pointer).
    std::optional<PointerStyle> style();

  private:
    std::weak_ptr<PointerInteractionDelegate> delegate_;
};

} // namespace ui
