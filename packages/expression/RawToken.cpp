/*
 * Prints raw tokens as the kind's name, the quoted text and the range.
 */
#include "packages/expression/RawToken.hpp"

#include <array>

std::string_view kindName(RawToken::Kind kind) {
    // Indexed by the enum's value, so the order must follow RawToken::Kind and a new kind needs
    // its name here.
    static constexpr std::array<std::string_view, 9> names = {"hexNumber", "octalNumber",     "number",
                                                              "fraction",  "localizedNumber", "exponent",
                                                              "variable",  "operator",        "identifier"};
    return names[static_cast<std::size_t>(kind)];
}

std::ostream& operator<<(std::ostream& out, const RawToken& token) {
    return out << kindName(token.kind()) << " \"" << token.string() << "\" " << token.range();
}
