#pragma once
// Operations every view has: a change only under a condition or while redacted, hiding or
// removing, reading the laid-out size, fitting an aspect ratio, turning with the layout following,
// cutting a shape out, a hover highlight, a stack chosen by axis, and per-platform changes.
#include <functional>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

using ViewTransform = std::function<declarative::AnyView(declarative::AnyView)>;

// The transform of a copy of the view when `condition` holds (made lazily, never for false),
// the view itself otherwise.
declarative::AnyView onCondition(const declarative::AnyView& view, bool condition, ViewTransform content);
// The view changed by `apply` while the environment holds any redaction reason.
declarative::AnyView whenRedacted(const declarative::AnyView& view, ViewTransform apply);
// Hidden keeps the view's place unless `remove`, which takes the place away too.
declarative::AnyView isHidden(const declarative::AnyView& view, bool hidden, bool remove = false);
// Writes the view's laid-out size into `size` on a later turn of the main queue, each time it
// changes (never during the layout that measured it).
declarative::AnyView captureSize(const declarative::AnyView& view,
                                 declarative::Binding<declarative::Size> size);
// A box of `ratio` (width / height) fitted into the space offered, which the view fills.
declarative::AnyView ratio(const declarative::AnyView& view, double ratio);
// The view turned by `angle`, its frame the whole-number bounds of the turned view.
declarative::AnyView rotated(const declarative::AnyView& view, declarative::Angle angle);
// The view everywhere except where `cutOut` (aligned by `alignment`) is opaque.
declarative::AnyView reverseMask(const declarative::AnyView& view, declarative::Alignment alignment,
                                 const declarative::AnyView& cutOut);
// A background of `color` that fades in while the pointer hovers over the view (a mouse or
// trackpad; never under a finger), inside a 10-point continuous rounded clip that applies always.
declarative::AnyView iPadHoverChange(const declarative::AnyView& view, graphics::Color color);
// The view alone in a row (vertical alignment) or a column (horizontal alignment), spaced.
declarative::AnyView ktApplyStack(const declarative::AnyView& view, declarative::Axis axis,
                                  declarative::HorizontalAlignment horizontalAlignment,
                                  declarative::VerticalAlignment verticalAlignement, double spacing);
// Platform-specific changes: this system is the phone's, so only iOS applies its transform.
declarative::AnyView iOS(const declarative::AnyView& view, const ViewTransform& transform);
declarative::AnyView watchOS(const declarative::AnyView& view, const ViewTransform& transform);
declarative::AnyView tvOS(const declarative::AnyView& view, const ViewTransform& transform);
declarative::AnyView macOS(const declarative::AnyView& view, const ViewTransform& transform);
