#include "packages/widget-components/Backport.hpp"

using declarative::AnyView;
using declarative::Environment;

GatedView Backport::gate(foundation::OperatingSystemVersion version,
                         const std::function<AnyView()>& modify) const {
    if (foundation::ProcessInfo::processInfo().isOperatingSystemAtLeast(version)) return {true, modify()};
    return {false, content_};
}

// Modifiers whose effect our renderer does not draw (lists, menus, sheets, transitions) still take
// their branch, so what a caller sees of the gate is the same; the font ones (digits of equal
// width, weights) change the text drawn.
GatedView Backport::monospacedDigit() const {
    return gate({15, 0, 0}, [&] {
        return content_.transformEnvironment([](Environment& e) { e.monospacedDigits = true; });
    });
}

GatedView Backport::scrollContentBackgroundHidden() const {
    return gate({16, 0, 0}, [&] { return content_; });
}

GatedView Backport::listRowSeparatorLeading() const {
    return gate({16, 0, 0}, [&] { return content_; });
}

GatedView Backport::menuStyleButton() const {
    return gate({16, 0, 0}, [&] { return content_; });
}

GatedView Backport::contentTransition() const {
    return gate({16, 0, 0}, [&] { return content_; });
}

GatedView Backport::fontWeight(std::optional<graphics::FontWeight> weight) const {
    return gate({16, 0, 0}, [&] {
        return content_.transformEnvironment([weight](Environment& e) {
            // An absent weight is the font's own.
            if (weight) e.font = e.resolvedFont().weight(*weight);
        });
    });
}

GatedView Backport::listSectionSpacing(double) const {
    return gate({17, 0, 0}, [&] { return content_; });
}

GatedView Backport::presentationCornerRadius(double) const {
    return gate({16, 4, 0}, [&] { return content_; });
}

GatedView Backport::presentationBackground(Material) const {
    return gate({16, 4, 0}, [&] { return content_; });
}

GatedView Backport::containerBackground(const std::function<AnyView()>& builder) const {
    return gate({17, 0, 0}, [&] { return content_.containerBackground(builder()); });
}

GatedView Backport::widgetCurvesContent() const {
    return gate({17, 0, 0}, [&] { return content_; });
}

graphics::EdgeInsets Backport::widgetContentMargins(const Environment& environment) {
    if (foundation::ProcessInfo::processInfo().isOperatingSystemAtLeast({17, 0, 0}))
        return environment.widgetContentMargins;
    return {11, 11, 11, 11};
}
