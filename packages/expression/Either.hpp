/*
 * Holds a value at variant index 0 or an error at index 1, chosen by position so that both may
 * have the same type.
 */
#pragma once
// A value or an error: what a token extractor returns.
#include <utility>
#include <variant>

template <class Value, class Error> class Either {
  public:
    static Either value(Value v) { return Either(std::in_place_index<0>, std::move(v)); }
    static Either error(Error e) { return Either(std::in_place_index<1>, std::move(e)); }

    bool isValue() const { return v_.index() == 0; }
    bool isError() const { return v_.index() == 1; }
    // Check isValue() or isError() first: reading the side that isn't held throws
    // std::bad_variant_access.
    const Value& value() const& { return std::get<0>(v_); }
    Value& value() & { return std::get<0>(v_); }
    const Error& error() const& { return std::get<1>(v_); }
    Error& error() & { return std::get<1>(v_); }

  private:
    template <std::size_t I, class V> Either(std::in_place_index_t<I> i, V&& v) : v_(i, std::forward<V>(v)) {}
    std::variant<Value, Error> v_;
};
