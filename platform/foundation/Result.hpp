/*
 * Holds a value or an error in one variant and tells them apart by position, 0 for success and 1
 * for failure, so T and E may be the same type.
 */
#pragma once
// A completion's success-or-error value.
#include <type_traits>
#include <utility>
#include <variant>

namespace foundation {

// Serves as T when success carries no value.
struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T, class E> class Result {
  public:
    static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool isSuccess() const { return v_.index() == 0; }
    bool isFailure() const { return v_.index() == 1; }
    explicit operator bool() const { return isSuccess(); }

    // Asking for the side not held throws std::bad_variant_access, so test isSuccess() first.
    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const E& error() const& { return std::get<1>(v_); }
    E& error() & { return std::get<1>(v_); }

    bool operator==(const Result&) const = default;

  private:
    template <std::size_t I, class V> Result(std::in_place_index_t<I> i, V&& v) : v_(i, std::forward<V>(v)) {}
    std::variant<T, E> v_;
};

} // namespace foundation
