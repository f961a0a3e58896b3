/*
 * Turns dropped text into a session that carries the text unchanged and, when it reads as a hex
 * colour, that colour too.
 */
#include "platform/ui/DropSession.hpp"

#include <cctype>

namespace ui {

std::optional<graphics::Color> DropSession::colorFromHex(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Exactly seven characters remain after trimming, so short forms and ones with alpha give no
    // colour.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (char c : text.substr(1 + 2 * i, 2)) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // Two digits make 0 to 255, scaled to 0 to 1: "#FF8000" gives 1, about 0.502 and 0.
        channels[i] = value / 255.0;
    }
    return graphics::Color{channels[0], channels[1], channels[2], 1};
}

DropSession DropSession::fromText(std::string text, Point location) {
    DropSession session;
    // The text is parsed before the next line moves it away.
    if (auto color = colorFromHex(text)) session.colors.push_back(*color);
    session.texts.push_back(std::move(text));
    session.location = location;
    return session;
}

} // namespace ui
