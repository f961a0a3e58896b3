#pragma once
// Attributed text: runs of font, colour, baseline offset, kerning and underline over a UTF-8
// string, with one paragraph style. Laid out and measured with Pango (HarfBuzz shaping); the system
// font resolves to Inter, with DejaVu Sans as the fallback.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Geometry.hpp"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace graphics {

enum class TextAlignment { natural, left, center, right, justified };
enum class LineBreakMode {
    byWordWrapping,
    byCharWrapping,
    byClipping,
    byTruncatingHead,
    byTruncatingTail,
    byTruncatingMiddle
};

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    double baselineOffset = 0; // points, positive raises
    double kern = 0;           // extra points between characters
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const TextAttributes&) const = default;
};

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    double lineSpacing = 0;
    bool operator==(const ParagraphStyle&) const = default;
};

// Ranges are byte offsets into the UTF-8 string.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

class AttributedString {
  public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const std::vector<Run>& runs() const { return runs_; }
    const ParagraphStyle& paragraphStyle() const { return paragraph_; }
    void setParagraphStyle(ParagraphStyle style) { paragraph_ = style; }

    void append(const AttributedString& other);
    void append(const std::string& text, TextAttributes attributes = {});
    // Merges `attributes` (the set fields) over the range.
    void addAttributes(const TextAttributes& attributes, TextRange range);
    // Changes every run's attributes in one pass; runs that become equal merge.
    void updateAttributes(const std::function<void(TextAttributes&)>& change);
    // The attributes at a byte offset.
    TextAttributes attributesAt(std::size_t offset) const;

    bool operator==(const AttributedString&) const = default;

  private:
    void normalise();
    std::string text_;
    std::vector<Run> runs_;
    ParagraphStyle paragraph_;
};

// The font the system font resolves to for drawing (family list, weight, size, features).
PangoFontDescription* newPangoFontDescription(const Font& font);

// A laid-out block of text.
class TextLayout {
  public:
    // maxWidth <= 0: one line per paragraph, unbounded. maxLines 0: no limit.
    TextLayout(const AttributedString& text, double maxWidth = 0, int maxLines = 0);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();

    Size size() const;            // the inked lines' logical size, in points
    Rect inkRect() const;         // the glyphs' inked box, from the layout's top-left
    double firstBaseline() const; // from the top
    int lineCount() const;
    // The first paragraph reads right to left (a bounded layout then flips left and right).
    bool isRightToLeft() const;
    // Draws with the layout's top-left at `origin`.
    void draw(cairo_t* cr, Point origin) const;
    PangoLayout* pangoLayout() const { return layout_; }
    // Sets a layout to show the text as a TextLayout of it would; `measuring` leaves out what only
    // paints (colours, lines), which changes no size.
    static void configure(PangoLayout* layout, const AttributedString& text, double maxWidth, int maxLines,
                          bool measuring = false);

  private:
    PangoLayout* layout_ = nullptr;
};

// Measures text (the platform's boundingRect / size(withAttributes:)).
Size measureText(const AttributedString& text, double maxWidth = 0, int maxLines = 0);
// Draws text in `rect`: aligned horizontally inside it, wrapped to its width.
void drawText(cairo_t* cr, const AttributedString& text, const Rect& rect, int maxLines = 0);

} // namespace graphics
