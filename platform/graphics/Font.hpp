#pragma once
// Font descriptions: the system font (Inter stands in for it) at a size and weight, optionally
// with monospaced digits or italic. The UI renderer resolves them through Pango; here they are
// values. Also the two accessibility inputs of text: Dynamic Type (a content-size multiplier
// applied by the body text style's metrics) and the Bold Text switch.
#include <optional>
#include <string>

namespace graphics {

// The system font weights, lightest to heaviest.
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

// The CSS-style numeric weight (100 ultraLight ... 900 black) the renderer asks Pango for.
int numericWeight(FontWeight weight);
const char* weightName(FontWeight weight);

struct Font {
    // The family the renderer draws the system font with.
    static constexpr const char* systemFamily = "Inter";

    std::string family = systemFamily;
    double pointSize = 17;
    FontWeight weight = FontWeight::regular;
    bool monospacedDigits = false;
    bool italic = false;

    static Font systemFont(double size, FontWeight weight = FontWeight::regular);
    static Font monospacedDigitSystemFont(double size, FontWeight weight);
    bool isSystemFont() const { return family == systemFamily; }
    // The same font with the italic trait; none when the family cannot be made italic.
    std::optional<Font> withItalic() const;
    Font withSize(double size) const;

    bool operator==(const Font&) const = default;
};

// Dynamic Type: the user's text size as a multiplier of the default (1 = the default size).
double contentSizeMultiplier();
void setContentSizeMultiplier(double multiplier);

// The font metrics of the body text style.
struct FontMetrics {
    static FontMetrics body() { return FontMetrics{}; }
    // value × the content-size multiplier.
    double scaledValue(double value) const;
};

// The Bold Text accessibility switch (off by default).
bool isBoldTextEnabled();
void setBoldTextEnabled(bool enabled);

} // namespace graphics
