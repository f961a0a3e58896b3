/*
 * Formats a double with a printf-style specifier after checking it. The check runs on the text
 * that the string table answers, not on the caller's key, because that text is what reaches
 * snprintf.
 */
#include "platform/declarative/TextFormat.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/foundation/StringTable.hpp"

namespace declarative {

bool isNumberSpecifier(std::string_view s) {
    // "%.1f%%" counts one conversion and passes; "%f %f" counts two and fails, as it would read an
    // argument that is not given.
    int conversions = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        if (++i >= s.size()) return false;
        if (s[i] == '%') continue;
        while (i < s.size() && std::strchr("-+ #0", s[i]))
            ++i;
        // At most three width digits and two precision digits pass, which bounds the output
        // length: "%999.99f" is accepted, "%1000f" is not.
        for (int n = 0; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++n, ++i)
            if (n >= 3) return false;
        if (i < s.size() && s[i] == '.') {
            ++i;
            for (int n = 0; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++n, ++i)
                if (n >= 2) return false;
        }
        if (i < s.size() && s[i] == 'l') ++i;
        if (i >= s.size() || !std::strchr("fFeEgGaA", s[i])) return false;
        ++conversions;
    }
    return conversions == 1;
}

std::string formatNumber(std::string_view specifier, double value) {
    std::string format = foundation::T(specifier);
    if (!isNumberSpecifier(format)) format = fallbackNumberSpecifier;
    // The first call only measures; the buffer adds one byte for the terminator, which the
    // returned string leaves out.
    int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n < 0) return {};
    std::vector<char> out(static_cast<std::size_t>(n) + 1);
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    return std::string(out.data(), static_cast<std::size_t>(n));
}

} // namespace declarative
