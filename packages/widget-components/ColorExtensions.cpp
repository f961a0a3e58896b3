/*
 * Turns hexadecimal text into colours, blends two colours and picks scheme colours. Text passes
 * through trimming, splitting into characters and padding to an even count before it is read as
 * one number, and the character count then decides how that number is cut into channels. No state
 * is kept between calls.
 */
#include "packages/widget-components/ColorExtensions.hpp"

#include <cstdint>
#include <string>

#include <cctype>
#include <vector>

using declarative::ColorScheme;
using graphics::Color;

namespace {

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// UTF-8 characters (code points; hexadecimal text is ASCII, so grapheme clusters agree).
std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::uint64_t scanHex(const std::string& s) {
    std::size_t i = 0;
    // The prefix is skipped only when a hex digit follows: "0xFF" gives 255, while "0xg" reads the
    // 0, stops at the x and gives 0.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(s[2])))
        i = 2;
    std::uint64_t v = 0;
    for (; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) {
        char c = s[i];
        // Setting bit 0x20 lowers the case of a letter, so 'F' and 'f' both give 5 + 10 = 15.
        int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * 16 + static_cast<std::uint64_t>(d);
    }
    return v;
}

// The first triple is for dark and the second for light; keep that order when adding a colour.
Color byScheme(ColorScheme scheme, double h1, double s1, double b1, double h2, double s2, double b2) {
    return scheme == ColorScheme::dark ? Color::hsb(h1, s1, b1) : Color::hsb(h2, s2, b2);
}

} // namespace

Color ColorExtensions::hex(std::string_view text) {
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    auto chars = characters(text);
    // Padding runs before the cut, so nine characters become ten and then eight. "#F80" becomes
    // "F800": grey 248/255 with opacity 0.
    if (chars.size() % 2 == 1) chars.push_back(chars.back());
    if (chars.size() > 8) chars.resize(8);
    std::string s;
    for (const auto& c : chars)
        s += c;
    std::uint64_t v = scanHex(s);
    auto byte = [v](int shift) { return static_cast<double>((v >> shift) & 0xFF) / 255.0; };
    // The count is of characters, not of digits read: "12zz" has four but reads as 0x12, giving
    // grey 0 and opacity 18/255. Counts are even and at most 8 here, so only empty text reaches
    // the default.
    switch (chars.size()) {
    case 2:
        return Color::rgb(byte(0), byte(0), byte(0), 1);
    case 4:
        return Color::rgb(byte(8), byte(8), byte(8), byte(0));
    case 6:
        return Color::rgb(byte(16), byte(8), byte(0), 1);
    case 8:
        return Color::rgb(byte(24), byte(16), byte(8), byte(0));
    default:
        return Color::rgb(1, 1, 1, 1);
    }
}

ColorComponents ColorExtensions::getComponents(const Color& c) {
    return {c.red, c.green, c.blue, c.alpha};
}

Color ColorExtensions::interpolateColor(const Color& from, const Color& to, double at) {
    auto a = getComponents(from), b = getComponents(to);
    // From 0.2 to 0.6 at 0.25 gives 0.15 + 0.15 = 0.3; at 1.5 it runs past the end to 0.8.
    auto mix = [at](double x, double y) { return (1 - at) * x + at * y; };
    return Color::rgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha));
}

Color ColorExtensions::systemBlue(ColorScheme s) {
    return byScheme(s, 0.59, 0.95, 1, 0.59, 0.99, 1);
}
Color ColorExtensions::systemGreen(ColorScheme s) {
    return byScheme(s, 0.37, 0.77, 0.82, 0.38, 0.74, 0.78);
}
Color ColorExtensions::systemIndigo(ColorScheme s) {
    return byScheme(s, 0.67, 0.6, 0.9, 0.67, 0.6, 0.84);
}
Color ColorExtensions::systemOrange(ColorScheme s) {
    return byScheme(s, 0.1, 0.95, 1, 0.1, 1, 1);
}
Color ColorExtensions::systemPink(ColorScheme s) {
    return byScheme(s, 0.97, 0.79, 1, 0.97, 0.82, 1);
}
Color ColorExtensions::systemPurple(ColorScheme s) {
    return byScheme(s, 0.78, 0.63, 0.95, 0.78, 0.63, 0.87);
}
Color ColorExtensions::systemRed(ColorScheme s) {
    return byScheme(s, 0.01, 0.77, 1, 0.01, 0.81, 1);
}
Color ColorExtensions::systemTeal(ColorScheme s) {
    return byScheme(s, 0.55, 0.61, 1, 0.55, 0.64, 0.98);
}
Color ColorExtensions::systemYellow(ColorScheme s) {
    return byScheme(s, 0.14, 0.95, 1, 0.13, 1, 1);
}
