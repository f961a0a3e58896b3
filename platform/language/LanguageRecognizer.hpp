#pragma once
// The dominant-language recogniser: the language most of a text is written in, as an ISO 639 code
// ("en", "fr", "zh-Hant"...). Stateless; safe from any thread.
#include <optional>
#include <string>
#include <string_view>

namespace language {

class LanguageRecognizer {
  public:
    // None for empty text, text that is not UTF-8, or text whose language cannot be told.
    static std::optional<std::string> dominantLanguage(std::string_view text);
};

} // namespace language
