#pragma once
// Layout classes of the current window: orientation, phone or pad, and a pad window's split-view
// share. An option set over an integer raw value.
#include <initializer_list>
#include <optional>

#include "platform/graphics/Geometry.hpp"
#include "platform/ui/Traits.hpp"

class SizeClasser {
  public:
    constexpr SizeClasser() = default;
    constexpr explicit SizeClasser(int rawValue) : rawValue_(rawValue) {}
    // A list of members gives their union.
    constexpr SizeClasser(std::initializer_list<SizeClasser> members) {
        for (SizeClasser m : members)
            rawValue_ |= m.rawValue_;
    }

    static const SizeClasser portrait;
    static const SizeClasser landscape;
    static const SizeClasser iPhonePortrait;
    static const SizeClasser iPhoneLandscape;
    static const SizeClasser iPadPortrait;
    static const SizeClasser iPadLandscape;
    static const SizeClasser splitOneThird;
    static const SizeClasser splitHalf;
    static const SizeClasser splitTwoThirds;

    // The classification of the application's window (its key window) on the main screen for the
    // trait collection's idiom; none when there is no window or for an idiom other than phone and pad.
    static std::optional<SizeClasser> make(const ui::TraitCollection& traitCollection);
    // The rule itself: a window of `window` size on a screen of `screen` bounds.
    static std::optional<SizeClasser> classify(ui::UserInterfaceIdiom idiom, graphics::Size screen,
                                               graphics::Size window);

    // The longer side of the main screen in points, fixed at first use.
    static double screenMaxLength();
    // screenMaxLength is exactly 1366.
    static bool isLargeIPadPro();

    constexpr int rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(SizeClasser other) const {
        return (rawValue_ & other.rawValue_) == other.rawValue_;
    }
    constexpr bool isSubset(SizeClasser of) const { return (rawValue_ & of.rawValue_) == rawValue_; }
    constexpr bool isSuperset(SizeClasser of) const { return contains(of); }
    constexpr bool isDisjoint(SizeClasser with) const { return (rawValue_ & with.rawValue_) == 0; }
    constexpr SizeClasser unionWith(SizeClasser other) const {
        return SizeClasser(rawValue_ | other.rawValue_);
    }
    constexpr SizeClasser intersection(SizeClasser other) const {
        return SizeClasser(rawValue_ & other.rawValue_);
    }
    constexpr SizeClasser symmetricDifference(SizeClasser other) const {
        return SizeClasser(rawValue_ ^ other.rawValue_);
    }
    // Inserts the members; true when some were not there yet.
    bool insert(SizeClasser members) {
        bool added = !contains(members);
        rawValue_ |= members.rawValue_;
        return added;
    }
    // Removes the members; the ones that were present, or none.
    std::optional<SizeClasser> remove(SizeClasser members) {
        SizeClasser present = intersection(members);
        rawValue_ &= ~members.rawValue_;
        if (present.isEmpty()) return std::nullopt;
        return present;
    }
    // Inserts the members; the ones that were already present, or none.
    std::optional<SizeClasser> update(SizeClasser members) {
        SizeClasser present = intersection(members);
        rawValue_ |= members.rawValue_;
        if (present.isEmpty()) return std::nullopt;
        return present;
    }

    constexpr SizeClasser operator|(SizeClasser other) const { return unionWith(other); }
    constexpr SizeClasser operator&(SizeClasser other) const { return intersection(other); }
    constexpr SizeClasser operator^(SizeClasser other) const { return symmetricDifference(other); }
    constexpr bool operator==(const SizeClasser&) const = default;

  private:
    int rawValue_ = 0;
};

inline constexpr SizeClasser SizeClasser::portrait{1};
inline constexpr SizeClasser SizeClasser::landscape{2};
inline constexpr SizeClasser SizeClasser::iPhonePortrait{4};
inline constexpr SizeClasser SizeClasser::iPhoneLandscape{8};
inline constexpr SizeClasser SizeClasser::iPadPortrait{16};
inline constexpr SizeClasser SizeClasser::iPadLandscape{32};
inline constexpr SizeClasser SizeClasser::splitOneThird{256};
inline constexpr SizeClasser SizeClasser::splitHalf{512};
inline constexpr SizeClasser SizeClasser::splitTwoThirds{1024};
