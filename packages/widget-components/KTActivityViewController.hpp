#pragma once
// The share sheet for declarative views (shown by the caller, as a sheet): it takes the bound
// items once, when it is made; later changes of the items do not reach a sheet already shown.
// No excluded types (none, or an empty list) excludes nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/declarative/State.hpp"
#include "platform/ui/ActivityViewController.hpp"

class KTActivityViewController {
  public:
    using Item = ui::ActivityViewController::Item;
    KTActivityViewController(std::optional<std::vector<std::string>> excludedActivityTypes,
                             declarative::Binding<std::vector<Item>> activityItems)
        : activityItems_(std::move(activityItems)), excludedActivityTypes_(std::move(excludedActivityTypes)) {
    }

    std::shared_ptr<ui::ActivityViewController> makeUIViewController(RepresentableContext& context) const;
    void updateUIViewController(ui::ActivityViewController&, RepresentableContext&) const {}

  private:
    declarative::Binding<std::vector<Item>> activityItems_;
    std::optional<std::vector<std::string>> excludedActivityTypes_;
};
