/*
 * Picks the panel padding and keypad insets by testing the size class and, for an upright phone,
 * the screen diagonal. The first match returns, so the order of the tests matters; a class that
 * matches none gets the struct's defaults.
 */
#include "app/converter/ConverterLayout.hpp"

#include <cmath>

namespace {

bool isDiagonal(double diagonal, double inches) {
    // The tolerance absorbs rounding in a computed diagonal: 5.496 still counts as 5.5. The sizes
    // tested lie at least 0.3 apart, so no diagonal can match two.
    return std::abs(diagonal - inches) < 0.01;
}

ConverterLayout flush(double padding, double top, double sides, double bottom) {
    return ConverterLayout{padding, true, top, sides, bottom};
}

} // namespace

std::optional<ConverterLayout> ConverterLayout::forClass(std::optional<SizeClasser> sizeClass,
                                                         double diagonal) {
    if (!sizeClass) return std::nullopt;
    const SizeClasser c = *sizeClass;
    if (c.contains(SizeClasser::iPhonePortrait)) {
        if (isDiagonal(diagonal, 5.8)) return flush(20, 10, 10, -60);
        // Kept as the fractions they are.
        if (isDiagonal(diagonal, 5.5)) return flush(20, 35.0 / 3, 175.0 / 8, -175.0 / 6);
        if (isDiagonal(diagonal, 4.7)) return flush(20, 10, 5, -20);
        if (isDiagonal(diagonal, 4.0)) return flush(20, 5, 5, -5);
        // Upright phones of any other diagonal.
        return flush(20, 10, 5, -30);
    }
    if (c.contains(SizeClasser::iPhoneLandscape)) return flush(20, 0, 50, 0);
    if (c.contains(SizeClasser::iPadPortrait)) {
        const bool split = c.contains(SizeClasser::splitOneThird) || c.contains(SizeClasser::splitTwoThirds);
        return flush(50, 25, split ? 0 : 25, -50);
    }
    if (c.contains(SizeClasser::iPadLandscape)) {
        if (c.contains(SizeClasser::splitOneThird)) return flush(15, 10, 0, -20);
        if (c.contains(SizeClasser::splitHalf)) return flush(25, 10, 10, -20);
        return flush(50, 20, 20, -40);
    }
    return ConverterLayout{};
}
