/*
 * Turns a colour into 37 bytes (a 5-byte tag, then four 8-byte doubles) and back, and keeps it
 * under a key in a settings store. Writing refuses non-finite components before it encodes.
 * Reading checks length, tag and finiteness in turn, so a caller gets a whole colour or nothing.
 */
#include "app/preferences/StoredColor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using foundation::Defaults;
using foundation::PropertyValue;

namespace {

constexpr std::uint8_t kColorTag[5] = {'V', 'C', 'O', 'L', 1};
constexpr std::size_t kColorSize = sizeof kColorTag + 4 * sizeof(double);

// Shifts the bit pattern out lowest byte first, so the stored order does not depend on the
// machine; getDouble must mirror it.
void putDouble(foundation::Data& out, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

double getDouble(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t(p[i]) << (8 * i);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool isFinite(const graphics::Color& c) {
    return std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue) && std::isfinite(c.alpha);
}

} // namespace

foundation::Data encodeColor(const graphics::Color& color) {
    foundation::Data out(std::begin(kColorTag), std::end(kColorTag));
    for (double c : {color.red, color.green, color.blue, color.alpha})
        putDouble(out, c);
    return out;
}

std::optional<graphics::Color> decodeColor(const foundation::Data& data) {
    // Length is tested first, which keeps the tag comparison and the reads at offsets 5, 13, 21
    // and 29 inside the data.
    if (data.size() != kColorSize || !std::equal(std::begin(kColorTag), std::end(kColorTag), data.begin()))
        return std::nullopt;
    const std::uint8_t* p = data.data() + sizeof kColorTag;
    graphics::Color c{getDouble(p), getDouble(p + 8), getDouble(p + 16), getDouble(p + 24)};
    if (!isFinite(c)) return std::nullopt;
    return c;
}

std::optional<graphics::Color> colorForKey(const Defaults& store, std::string_view key) {
    auto data = store.dataForKey(key);
    if (!data) return std::nullopt;
    return decodeColor(*data);
}

bool setColor(Defaults& store, const graphics::Color& color, std::string_view key) {
    if (!isFinite(color)) return false;
    store.set(PropertyValue(encodeColor(color)), key);
    return true;
}
