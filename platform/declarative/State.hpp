#pragma once
// View state and bindings. A State is a box that a view value owns; the host keeps the box of a
// view at its place in the tree between builds, so a view built again from its parent's body finds
// the values it had (views list their states in `stateFields()`). A Binding reads and writes a
// value that someone else owns: a state, or a constant.
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "platform/declarative/Invalidation.hpp"

namespace declarative {

template <class T> class Binding {
  public:
    // A constant binding of the default value.
    Binding() : Binding(constant(T{})) {}
    Binding(std::function<T()> get, std::function<void(const T&)> set)
        : get_(std::move(get)), set_(std::move(set)) {}
    // A binding that always reads `value` and ignores writes.
    static Binding constant(T value) {
        auto box = std::make_shared<const T>(std::move(value));
        return Binding([box] { return *box; }, [](const T&) {});
    }

    T get() const { return get_(); }
    void set(const T& value) const { set_(value); }

  private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
};

template <class T> class State {
  public:
    State() : box_(std::make_shared<T>()) {}
    State(T initial) : box_(std::make_shared<T>(std::move(initial))) {}

    const T& get() const { return *box_; }
    // Stores the value; a change makes the views stale. Const: a view's body and its handlers
    // change state through the box, never the view value itself.
    void set(T value) const {
        if constexpr (std::equality_comparable<T>) {
            if (*box_ == value) return;
        }
        *box_ = std::move(value);
        invalidate();
    }
    Binding<T> binding() const {
        auto box = box_;
        return Binding<T>([box] { return *box; },
                          [box](const T& v) {
                              if constexpr (std::equality_comparable<T>) {
                                  if (*box == v) return;
                              }
                              *box = v;
                              invalidate();
                          });
    }

    // The box, for the host that keeps it between builds.
    std::shared_ptr<void> storage() const { return box_; }
    void adopt(const std::shared_ptr<void>& storage) { box_ = std::static_pointer_cast<T>(storage); }

  private:
    std::shared_ptr<T> box_;
};

} // namespace declarative
