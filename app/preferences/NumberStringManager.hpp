#pragma once
// Turns foreign text into something the converter's input takes: pasted text cleaned down to the
// digits and the locale's decimal mark, and the number at the end of a typed expression.
#include <optional>
#include <string>
#include <string_view>

class NumberStringManager {
  public:
    // The process's instance, made on first use.
    static NumberStringManager& shared();

    // The digits 0-9 and the current locale's decimal mark ("," where the separator is exactly
    // ",", else "."), in order; every other character is dropped. Possibly empty.
    std::string filteredNumberString(std::string_view text) const;
    // filteredNumberString of the text; empty for a text without a number.
    std::string numberString(std::string_view text) const;
    // The text of the last token when it is a plain number; none when the text does not tokenise,
    // is empty or ends in anything else.
    std::optional<std::string> lastInputNumber(std::string_view expression) const;
};
