#pragma once
// A quick action as an intent parameter value: the raw value of the widget action in `type`
// ("app", "allClear", "bookmark", "forex", "chart", "denomination", "currencyPair").
#include <optional>
#include <string>

#include "platform/intents/INObject.hpp"

class INAction : public intents::INObject {
  public:
    using INObject::INObject;
    INAction() : INObject(std::nullopt, "") {}
    std::string className() const override { return "INAction"; }

    const std::optional<std::string>& type() const { return type_; }
    // Keeps a copy: later changes of the caller's string do not reach it.
    void setType(std::optional<std::string> type) { type_ = std::move(type); }

  protected:
    void encodeProperties(nlohmann::json& properties) const override;
    void decodeProperties(const nlohmann::json& properties) override;

  private:
    std::optional<std::string> type_;
};
