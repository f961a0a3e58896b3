#pragma once
// A set of a rectangle's corners over an integer: top left 1, bottom left 2, top right 4, bottom
// right 8 (down the left side, then down the right). Other bits take part in the set algebra but
// name no corner.
#include <cstdint>
#include <initializer_list>

struct KTCorners {
    std::int64_t rawValue = 0;

    constexpr KTCorners() = default;
    constexpr explicit KTCorners(std::int64_t raw) : rawValue(raw) {}
    constexpr KTCorners(std::initializer_list<KTCorners> members) {
        for (KTCorners m : members)
            rawValue |= m.rawValue;
    }

    static constexpr KTCorners topLeft() { return KTCorners(1); }
    static constexpr KTCorners bottomLeft() { return KTCorners(2); }
    static constexpr KTCorners topRight() { return KTCorners(4); }
    static constexpr KTCorners bottomRight() { return KTCorners(8); }

    constexpr bool contains(KTCorners other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr KTCorners unionWith(KTCorners o) const { return KTCorners(rawValue | o.rawValue); }
    constexpr KTCorners intersection(KTCorners o) const { return KTCorners(rawValue & o.rawValue); }
    constexpr KTCorners symmetricDifference(KTCorners o) const { return KTCorners(rawValue ^ o.rawValue); }
    constexpr KTCorners subtracting(KTCorners o) const { return KTCorners(rawValue & ~o.rawValue); }
    // Top and bottom exchanged on each side; bits that name no corner are dropped.
    constexpr KTCorners flipped() const {
        std::int64_t out = 0;
        if (rawValue & 1) out |= 2;
        if (rawValue & 2) out |= 1;
        if (rawValue & 4) out |= 8;
        if (rawValue & 8) out |= 4;
        return KTCorners(out);
    }
    constexpr bool operator==(const KTCorners&) const = default;
};
