#pragma once
// The rate service's error values and their user texts.
#include <string>

class KTForexError {
  public:
    enum class Kind { serverError, objectSerialization, other, dateError, noInternet };

    static KTForexError serverError(std::string text) {
        return KTForexError(Kind::serverError, std::move(text));
    }
    static KTForexError objectSerialization(std::string text) {
        return KTForexError(Kind::objectSerialization, std::move(text));
    }
    static KTForexError other(std::string text) { return KTForexError(Kind::other, std::move(text)); }
    static KTForexError dateError() { return KTForexError(Kind::dateError, {}); }
    static KTForexError noInternet() { return KTForexError(Kind::noInternet, {}); }

    Kind kind() const { return kind_; }
    // The case's payload (empty for dateError and noInternet).
    const std::string& text() const { return text_; }

    // The user text, through the running program's string table.
    std::string localizedDescription() const;
    // What the platform says of an error value without a text of its own: names the type and the
    // case number, not the payload.
    std::string genericDescription() const;

    bool operator==(const KTForexError&) const = default;

  private:
    KTForexError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};
