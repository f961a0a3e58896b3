#pragma once
// Stacks: children in a column (VStack) or a row (HStack), spaced and aligned across, or on top of
// each other (ZStack, drawn by z-index, then in order). A row or column offers its space to the
// least flexible children first, so fixed views keep their size and flexible ones (spacers,
// shapes) share what is left. Spacers take the free length of the stack they are in.
#include <optional>
#include <vector>

#include "platform/declarative/AnyView.hpp"

namespace declarative {

inline constexpr double defaultSpacing = 8;

class VStack : public AnyView {
  public:
    explicit VStack(std::vector<AnyView> children)
        : VStack(HorizontalAlignment::center, std::nullopt, std::move(children)) {}
    VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<AnyView> children);
};

class HStack : public AnyView {
  public:
    explicit HStack(std::vector<AnyView> children)
        : HStack(VerticalAlignment::center, std::nullopt, std::move(children)) {}
    HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<AnyView> children);
};

class ZStack : public AnyView {
  public:
    explicit ZStack(std::vector<AnyView> children) : ZStack(Alignment::center(), std::move(children)) {}
    ZStack(Alignment alignment, std::vector<AnyView> children);
};

class Spacer : public AnyView {
  public:
    explicit Spacer(std::optional<double> minLength = std::nullopt);
};

} // namespace declarative
