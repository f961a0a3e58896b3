/*
 * Builds the group conversion message and carries it to JSON text and back. Decoding is strict:
 * one bad field rejects the whole message, so callers never see a half-filled one.
 */
#include "app/shell/ConvertMessage.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/UUID.hpp"

ConvertMessage ConvertMessage::make(std::string inputNumber, std::string inputCurrency,
                                    std::string outputCurrency) {
    return {foundation::makeUUID(), std::move(inputNumber), std::move(inputCurrency),
            std::move(outputCurrency)};
}

std::string ConvertMessage::encode() const {
    // ordered_json keeps the order of insertion; the plain json type would sort the keys.
    nlohmann::ordered_json j;
    j["id"] = id;
    j["inputNumber"] = inputNumber;
    j["inputCurrency"] = inputCurrency;
    j["outputCurrency"] = outputCurrency;
    return j.dump();
}

std::optional<ConvertMessage> ConvertMessage::decode(const std::string& json) {
    // With exceptions off, malformed text parses to a discarded value, which is no object and so
    // fails the next test.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    ConvertMessage m;
    for (auto [key, field] :
         {std::pair{"id", &m.id}, std::pair{"inputNumber", &m.inputNumber},
          std::pair{"inputCurrency", &m.inputCurrency}, std::pair{"outputCurrency", &m.outputCurrency}}) {
        const auto at = j.find(key);
        if (at == j.end() || !at->is_string()) return std::nullopt;
        *field = at->get<std::string>();
    }
    if (!foundation::isUUID(m.id)) return std::nullopt;
    return m;
}
