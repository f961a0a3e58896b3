#pragma once
// Optional delegate operations: one mechanism for every protocol of the system.
//
// A protocol lists its optional operations in an `enum class Op`, gives each a virtual with an
// empty default, and says which operations a class answers by checking, at compile time, which
// of them the class overrides — so what it answers can never drift from what it implements:
//
//   class KeypadDelegate {
//   public:
//       enum class Op { plusMinus, brackets };
//       virtual ~KeypadDelegate() = default;
//       virtual bool respondsTo(Op) const { return false; }
//       virtual void keypadPlusMinus() {}
//       virtual void keypadBrackets() {}
//       template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
//           return foundation::OpSet<Op>{}
//               .with(Op::plusMinus, FOUNDATION_OVERRIDES(D, KeypadDelegate, keypadPlusMinus))
//               .with(Op::brackets, FOUNDATION_OVERRIDES(D, KeypadDelegate, keypadBrackets));
//       }
//   };
//
//   class Screen : public KeypadDelegate {
//   public:
//       bool respondsTo(Op op) const override { return answeredBy<Screen>().contains(op); }
//       void keypadPlusMinus() override;
//   };
//
// A view sends an optional operation only after `delegate->respondsTo(op)` says yes. Optional
// operations have distinct names (no overloads) and are public in the implementing class.
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace foundation {

template <class Op> class OpSet {
    static_assert(std::is_enum_v<Op>);

  public:
    constexpr OpSet() = default;
    constexpr OpSet(std::initializer_list<Op> ops) {
        for (Op op : ops)
            bits_ |= bit(op);
    }

    // This set with `op` added when `present`.
    constexpr OpSet with(Op op, bool present = true) const {
        OpSet s = *this;
        if (present) s.bits_ |= bit(op);
        return s;
    }
    constexpr bool contains(Op op) const { return (bits_ & bit(op)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool operator==(const OpSet&) const = default;

  private:
    static constexpr std::uint64_t bit(Op op) {
        const auto i = static_cast<std::uint64_t>(op);
        return i < 64 ? std::uint64_t{1} << i : 0;
    }
    std::uint64_t bits_ = 0;
};

} // namespace foundation

// True when Derived (or a class between it and Base) overrides Base's virtual `method`:
// `&Derived::method` then names the overrider, whose member-pointer type differs.
#define FOUNDATION_OVERRIDES(Derived, Base, method)                                                          \
    (!std::is_same_v<decltype(&Derived::method), decltype(&Base::method)>)
