#pragma once
// Modifiers that exist only from a system version on, tested at run time against the running
// system (foundation::ProcessInfo): at or above a member's gate the modifier is applied, below
// it the content is handed back unchanged (and the builder of containerBackground is not called).
// The result says which branch was taken, as the two-branch view of the framework does.
#include <functional>
#include <optional>

#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/ProcessInfo.hpp"

// A blur material of sheet backgrounds.
enum class Material { ultraThin, thin, regular, thick, ultraThick };

// One of two branches: the modified content or the content unchanged.
struct GatedView {
    bool modified = false;
    declarative::AnyView view;
    operator declarative::AnyView() const { return view; }
};

class Backport {
  public:
    explicit Backport(declarative::AnyView content) : content_(std::move(content)) {}

    GatedView monospacedDigit() const;                                                         // 15.0
    GatedView scrollContentBackgroundHidden() const;                                           // 16.0
    GatedView listRowSeparatorLeading() const;                                                 // 16.0
    GatedView menuStyleButton() const;                                                         // 16.0
    GatedView contentTransition() const;                                                       // 16.0
    GatedView fontWeight(std::optional<graphics::FontWeight> weight) const;                    // 16.0
    GatedView listSectionSpacing(double spacing) const;                                        // 17.0
    GatedView presentationCornerRadius(double radius) const;                                   // 16.4
    GatedView presentationBackground(Material material) const;                                 // 16.4
    GatedView containerBackground(const std::function<declarative::AnyView()>& builder) const; // 17.0
    GatedView widgetCurvesContent() const;                                                     // 17.0

    // The widget content margins: the environment's from 17.0 on, else 11 points on each edge.
    static graphics::EdgeInsets widgetContentMargins(const declarative::Environment& environment);

    const declarative::AnyView& content() const { return content_; }

  private:
    GatedView gate(foundation::OperatingSystemVersion version,
                   const std::function<declarative::AnyView()>& modify) const;
    declarative::AnyView content_;
};

// A view's backport wrapper (a copy of the view).
inline Backport backport(const declarative::AnyView& view) {
    return Backport(view);
}
