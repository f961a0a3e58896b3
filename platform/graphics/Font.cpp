/*
 * Builds font values and holds two process-wide text settings, the content-size multiplier and the
 * bold switch. The settings are atomics, so they can be read and changed from different threads;
 * changing one does not alter fonts already built.
 */
#include "platform/graphics/Font.hpp"

#include <atomic>

namespace graphics {
namespace {

// A static inside a function is set up at its first use, so other static initialisers can call
// this at any time.
std::atomic<double>& multiplier() {
    static std::atomic<double> value{1.0};
    return value;
}

std::atomic<bool>& boldText() {
    static std::atomic<bool> value{false};
    return value;
}

} // namespace

int numericWeight(FontWeight weight) {
    // Relies on the enumeration's order without gaps: regular is at position 3 and gives 400. A
    // weight inserted in between would shift the later ones.
    return (static_cast<int>(weight) + 1) * 100;
}

const char* weightName(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight:
        return "ultraLight";
    case FontWeight::thin:
        return "thin";
    case FontWeight::light:
        return "light";
    case FontWeight::regular:
        return "regular";
    case FontWeight::medium:
        return "medium";
    case FontWeight::semibold:
        return "semibold";
    case FontWeight::bold:
        return "bold";
    case FontWeight::heavy:
        return "heavy";
    case FontWeight::black:
        return "black";
    }
    // Reached only by a value outside the enumeration.
    return "regular";
}

Font Font::systemFont(double size, FontWeight weight) {
    Font font;
    font.pointSize = size;
    font.weight = weight;
    return font;
}

Font Font::monospacedDigitSystemFont(double size, FontWeight weight) {
    Font font = systemFont(size, weight);
    font.monospacedDigits = true;
    return font;
}

std::optional<Font> Font::withItalic() const {
    // Inter has italics; any other family is resolved by Pango, which slants when it must.
    Font font = *this;
    font.italic = true;
    return font;
}

Font Font::withSize(double size) const {
    Font font = *this;
    font.pointSize = size;
    return font;
}

double contentSizeMultiplier() {
    return multiplier().load();
}
void setContentSizeMultiplier(double value) {
    multiplier().store(value);
}

double FontMetrics::scaledValue(double value) const {
    return value * contentSizeMultiplier();
}

bool isBoldTextEnabled() {
    return boldText().load();
}
void setBoldTextEnabled(bool enabled) {
    boldText().store(enabled);
}

} // namespace graphics
