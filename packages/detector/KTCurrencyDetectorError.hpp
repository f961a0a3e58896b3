#pragma once
// The detector's error: nothing to convert was found, or the input could not be used.
#include <string>

class KTCurrencyDetectorError {
  public:
    enum class Kind { nothingFound, custom };

    static KTCurrencyDetectorError nothingFound(std::string text) {
        return KTCurrencyDetectorError(Kind::nothingFound, std::move(text));
    }
    static KTCurrencyDetectorError custom(std::string text) {
        return KTCurrencyDetectorError(Kind::custom, std::move(text));
    }

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

    // What the platform says of an error value without a description of its own: the type and the
    // case number, not the payload.
    std::string localizedDescription() const;

    bool operator==(const KTCurrencyDetectorError&) const = default;

  private:
    KTCurrencyDetectorError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};
