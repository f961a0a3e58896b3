/*
 * Converts between bytes and Base64, three bytes to four characters, through a 24-bit number that
 * is cut into six-bit pieces one way and eight-bit pieces the other. Encoding pads a short last
 * group; decoding refuses the whole text at the first group that does not fit.
 */
#include "platform/foundation/Base64.hpp"

namespace foundation {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string base64Encode(const std::vector<std::uint8_t>& data) {
    std::string out;
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size, since size - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left: "M" is 0x4D, whose bits split into 19 and 16, giving "TQ==".
    if (i + 1 == data.size()) {
        unsigned v = unsigned(data[i]) << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int a = value(text[i]), b = value(text[i + 1]);
        bool last = i + 4 == text.size();
        // -2 marks padding, accepted only in the last group; an "=" anywhere else becomes -1 and
        // is refused.
        int c = (last && text[i + 2] == '=') ? -2 : value(text[i + 2]);
        int d = (last && text[i + 3] == '=') ? -2 : value(text[i + 3]);
        // The last condition refuses a character after padding, as in "TQ=A".
        if (a < 0 || b < 0 || c == -1 || d == -1 || (c == -2 && d != -2)) return std::nullopt;
        unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c < 0 ? 0 : c) << 6) |
                     unsigned(d < 0 ? 0 : d);
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        // Each padded place leaves out one byte: "TQ==" gives only 0x4D.
        if (c >= 0) out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
        if (d >= 0) out.push_back(static_cast<std::uint8_t>(v & 0xff));
    }
    return out;
}

} // namespace foundation
