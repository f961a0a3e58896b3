#pragma once
// A value an intent parameter holds: an identifier, the text shown for it and optional subtitle
// and pronunciation hint. Subclasses add properties of their own, which they archive themselves.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace intents {

class INObject {
  public:
    INObject(std::optional<std::string> identifier, std::string displayString,
             std::optional<std::string> pronunciationHint = std::nullopt);
    INObject(std::optional<std::string> identifier, std::string displayString,
             std::optional<std::string> subtitleString, std::optional<std::string> displayImage);
    virtual ~INObject() = default;

    // The name the class is registered and archived under.
    virtual std::string className() const { return "INObject"; }
    static bool supportsSecureCoding() { return true; }

    const std::optional<std::string>& identifier() const { return identifier_; }
    const std::string& displayString() const { return displayString_; }
    const std::optional<std::string>& subtitleString() const { return subtitleString_; }
    void setSubtitleString(std::optional<std::string> s) { subtitleString_ = std::move(s); }
    const std::optional<std::string>& pronunciationHint() const { return pronunciationHint_; }
    // The name of the image shown beside it, if any.
    const std::optional<std::string>& displayImage() const { return displayImage_; }

    // The archived form: the common fields, then the subclass's own under "properties".
    void encode(nlohmann::json& out) const;
    // Reads the common fields and the subclass's properties; throws nlohmann::json::exception on
    // a malformed value.
    void decode(const nlohmann::json& in);

  protected:
    virtual void encodeProperties(nlohmann::json& /*properties*/) const {}
    virtual void decodeProperties(const nlohmann::json& /*properties*/) {}

  private:
    std::optional<std::string> identifier_;
    std::string displayString_;
    std::optional<std::string> subtitleString_;
    std::optional<std::string> pronunciationHint_;
    std::optional<std::string> displayImage_;
};

} // namespace intents
