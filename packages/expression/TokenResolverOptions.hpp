/*
 * Holds a set of resolver switches as the bits of one 32-bit integer, passed around by value. Each
 * named switch has a bit of its own, so building, testing and combining sets come down to single
 * bitwise operations, all usable at compile time. Bits outside the named ones are kept as given,
 * neither masked nor rejected, and they take part in comparison.
 */
#pragma once
// What the token resolver inserts by itself: argument-less calls, implicit multiplication, and
// whether that multiplication binds tighter than "*" and "/".
#include <cstdint>
#include <initializer_list>

class TokenResolverOptions {
  public:
    using RawValue = std::uint32_t;

    // Gives the empty set, not defaultOptions(): a set built without arguments turns every
    // insertion off.
    constexpr TokenResolverOptions() = default;
    constexpr explicit TokenResolverOptions(RawValue rawValue) : rawValue_(rawValue) {}
    // The options are OR-ed together, so their order and repeats make no difference.
    constexpr TokenResolverOptions(std::initializer_list<TokenResolverOptions> options) {
        for (TokenResolverOptions option : options)
            rawValue_ |= option.rawValue_;
    }

    static constexpr TokenResolverOptions none() { return TokenResolverOptions(0); }
    // Inserts "(" ")" after an identifier that no "(" follows.
    static constexpr TokenResolverOptions allowArgumentlessFunctions() { return TokenResolverOptions(1); }
    // Inserts a multiplication between juxtaposed operands.
    static constexpr TokenResolverOptions allowImplicitMultiplication() { return TokenResolverOptions(2); }
    // The inserted multiplication binds tighter than "*" and "/".
    static constexpr TokenResolverOptions useHighPrecedenceImplicitMultiplication() {
        // This bit does not imply the multiplication bit: for this option alone,
        // contains(allowImplicitMultiplication()) is false, as 4 & 2 is 0.
        return TokenResolverOptions(4);
    }
    // All three.
    static constexpr TokenResolverOptions defaultOptions() { return TokenResolverOptions(7); }

    constexpr RawValue rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    // Asks for all bits of `other`, not just one: 6 does not contain 3, since 6 & 3 is 2. The
    // empty set is contained in every set.
    constexpr bool contains(TokenResolverOptions other) const {
        return (rawValue_ & other.rawValue_) == other.rawValue_;
    }
    constexpr void insert(TokenResolverOptions other) { rawValue_ |= other.rawValue_; }
    // Clearing an option that is not set changes nothing; taking 2 from 7 leaves 5.
    constexpr void remove(TokenResolverOptions other) { rawValue_ &= ~other.rawValue_; }
    constexpr bool isSubset(TokenResolverOptions of) const { return (rawValue_ & ~of.rawValue_) == 0; }
    constexpr bool isSuperset(TokenResolverOptions of) const { return of.isSubset(*this); }
    constexpr TokenResolverOptions unionWith(TokenResolverOptions other) const {
        return TokenResolverOptions(rawValue_ | other.rawValue_);
    }
    constexpr TokenResolverOptions intersection(TokenResolverOptions other) const {
        return TokenResolverOptions(rawValue_ & other.rawValue_);
    }
    constexpr TokenResolverOptions symmetricDifference(TokenResolverOptions other) const {
        return TokenResolverOptions(rawValue_ ^ other.rawValue_);
    }
    constexpr TokenResolverOptions operator|(TokenResolverOptions other) const { return unionWith(other); }
    constexpr TokenResolverOptions operator&(TokenResolverOptions other) const { return intersection(other); }
    constexpr TokenResolverOptions operator^(TokenResolverOptions other) const {
        return symmetricDifference(other);
    }
    constexpr bool operator==(const TokenResolverOptions&) const = default;

  private:
    RawValue rawValue_ = 0;
};
