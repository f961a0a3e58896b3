#pragma once
// Text views: a string-table key, a verbatim string, or a number put in with a printf-style
// specifier. Laid out with the environment's font and foreground colour unless the text sets its
// own; it wraps to the width offered and never asks for more than it needs.
#include <optional>
#include <string>
#include <string_view>

#include "platform/declarative/AnyView.hpp"

namespace declarative {

class Text : public AnyView {
  public:
    // The string table's text for `key`.
    explicit Text(std::string_view key);
    static Text verbatim(std::string text);
    // `value` formatted by `specifier` (see TextFormat).
    static Text number(double value, std::string_view specifier);

    Text font(Font font) const;
    Text fontWeight(graphics::FontWeight weight) const;
    Text bold() const { return fontWeight(graphics::FontWeight::bold); }
    Text foregroundColor(graphics::Color color) const;

    const std::string& string() const { return text_; }

  private:
    struct Verbatim {};
    Text(Verbatim, std::string text);
    void rebuild();
    std::string text_;
    std::optional<Font> font_;
    std::optional<graphics::FontWeight> weight_;
    std::optional<graphics::Color> color_;
};

} // namespace declarative
