/*
 * Turns a namespace UUID and a name into a repeatable identifier: nameBasedUUID packs the hex
 * digits of the namespace into bytes, appends the bytes of the name, hashes the whole with sha1
 * and prints the first 16 of the 20 hash bytes. Nothing is random and no state is kept, so a
 * change to the byte order, the hash or the letter case would give old records new identifiers.
 */
#include "app/shell/NameBasedUUID.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// n has to stay between 1 and 31, since 0 would shift a 32-bit value by 32, which is undefined;
// the callers pass 1, 5 and 30.
std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

std::array<std::uint8_t, 20> sha1(const std::vector<std::uint8_t>& input) {
    std::vector<std::uint8_t> m = input;
    const std::uint64_t bits = static_cast<std::uint64_t>(input.size()) * 8;
    m.push_back(0x80);
    // Zeros stop 8 bytes short of a 64-byte block to leave room for the bit length. A 3-byte input
    // gets 0x80 and 52 zeros; a 56-byte input spills into a second block.
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int i = 7; i >= 0; --i)
        m.push_back(static_cast<std::uint8_t>(bits >> (i * 8)));
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (std::size_t chunk = 0; chunk < m.size(); chunk += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<std::uint32_t>(m[chunk + 4 * i]) << 24 |
                   static_cast<std::uint32_t>(m[chunk + 4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(m[chunk + 4 * i + 2]) << 8 | m[chunk + 4 * i + 3];
        for (int i = 16; i < 80; ++i)
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<std::uint8_t, 20> out{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[static_cast<std::size_t>(4 * i + j)] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string nameBasedUUID(std::string_view space, std::string_view name) {
    std::vector<std::uint8_t> input;
    int high = -1;
    for (char c : space) {
        const int v = hexValue(c);
        // Hyphens and other non-hex characters are skipped, and the digits around them still pair
        // up: 6 and B give 0x6B.
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            input.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    input.insert(input.end(), name.begin(), name.end());
    auto hash = sha1(input);
    // The upper four bits become the version, so 0xA7 turns into 0x57.
    hash[6] = static_cast<std::uint8_t>((hash[6] & 0x0F) | 0x50);
    // The upper two bits become the variant 10, so this byte prints with 8, 9, A or B first.
    hash[8] = static_cast<std::uint8_t>((hash[8] & 0x3F) | 0x80);
    std::string text;
    char buffer[3];
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        std::snprintf(buffer, sizeof buffer, "%02X", hash[i]);
        text += buffer;
    }
    return text;
}
