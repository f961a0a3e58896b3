#pragma once
// The message of a shared group conversion: a conversion as JSON with the keys "id",
// "inputNumber", "inputCurrency" and "outputCurrency", in that order. Receivers ignore `id`.
#include <optional>
#include <string>

struct ConvertMessage {
    std::string id; // a new random UUID for every message built
    std::string inputNumber;
    std::string inputCurrency;
    std::string outputCurrency;

    static ConvertMessage make(std::string inputNumber, std::string inputCurrency,
                               std::string outputCurrency);
    std::string encode() const;
    // None unless all four keys are present as strings and the id is a UUID.
    static std::optional<ConvertMessage> decode(const std::string& json);

    bool operator==(const ConvertMessage&) const = default;
};
