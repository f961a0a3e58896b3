/*
 * Holds the display environment as a plain value that can be compared as a whole or by colour
 * appearance alone.
 */
#pragma once
// Trait collections: size classes, idiom, appearance and scale of the environment a view or
// controller lives in.
#include <string>

namespace ui {

enum class UserInterfaceSizeClass { unspecified, compact, regular };
enum class UserInterfaceIdiom { unspecified, phone, pad };
enum class UserInterfaceStyle { unspecified, light, dark };

struct TraitCollection {
    UserInterfaceSizeClass horizontalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceSizeClass verticalSizeClass = UserInterfaceSizeClass::unspecified;
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::unspecified;
    // Starts as light, not unspecified; TextField, for one, tests only for dark and treats the
    // rest as light.
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::light;
    double displayScale = 2;
    bool operator==(const TraitCollection&) const = default;
    // Size class and scale changes do not count here, but unspecified against light does.
    bool hasDifferentColorAppearance(const TraitCollection& other) const {
        return userInterfaceStyle != other.userInterfaceStyle;
    }
    // Both axes must be regular; an unspecified one gives false.
    bool isRegularByRegular() const {
        return horizontalSizeClass == UserInterfaceSizeClass::regular &&
               verticalSizeClass == UserInterfaceSizeClass::regular;
    }
};

} // namespace ui
