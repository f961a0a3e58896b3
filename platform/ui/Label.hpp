#pragma once
// A label: plain or attributed text in a font and colour, on one or more lines, shrinking to
// fit (its width on one line; its lines and height on several) when asked.
#include <optional>
#include <string>
#include <utility>

#include "platform/graphics/Font.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/View.hpp"

namespace ui {

using graphics::AttributedString;
using graphics::Font;
using graphics::TextAlignment;

class Label : public View {
  public:
    Label();
    explicit Label(Rect frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // An attributed text replaces the plain one (and its font and colour) while set.
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);
    Font font() const { return font_; }
    void setFont(Font f);
    Color textColor() const { return textColor_; }
    void setTextColor(Color c);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int n);
    graphics::LineBreakMode lineBreakMode() const { return lineBreak_; }
    void setLineBreakMode(graphics::LineBreakMode m);
    bool adjustsFontSizeToFitWidth() const { return adjusts_; }
    void setAdjustsFontSizeToFitWidth(bool a) {
        adjusts_ = a;
        setNeedsDisplay();
    }
    double minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(double s) {
        minimumScale_ = s;
        setNeedsDisplay();
    }
    double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
    void setPreferredMaxLayoutWidth(double w) {
        preferredMaxWidth_ = w;
        textChanged();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) {
        enabled_ = e;
        setNeedsDisplay();
    }
    bool adjustsFontForContentSizeCategory() const { return adjustsForCategory_; }
    void setAdjustsFontForContentSizeCategory(bool a) { adjustsForCategory_ = a; }

    // The text as drawn: the attributed text, else the plain text in the label's font and colour.
    AttributedString displayedText() const;
    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    // A label of several lines wraps at the width layout gave it: another width asks for another
    // pass with the height of the text wrapped there.
    void layoutSubviews() override;
    std::optional<double> firstBaselineFromTop() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    // Whether the whole text shows in its text rectangle as drawn: not ellipsized, not shrunk past
    // its minimum scale, not cut at the top or bottom. The rectangle the text's lines cover, in
    // bounds coordinates, as drawn (aligned, centred vertically).
    bool showsWholeText() const;
    Rect textFrame() const;
    // Where the text goes within `bounds`: all of it; a label with inner margins answers less, and
    // its lines wrap, fit and draw there.
    virtual Rect textRect(const Rect& bounds) const { return bounds; }
    // Draws the text in `rect` (the text rectangle of the bounds, from draw): centred vertically,
    // clipped, shrunk to fit when asked. Subclasses decorate the text here.
    virtual void drawText(graphics::GraphicsContext& ctx, const Rect& rect);
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }

  private:
    // The text's size may have changed: measure again, lay out again.
    void textChanged();
    // Several lines without a preferred width: the text wraps at the width layout gives.
    bool wrapsAtLayoutWidth() const;
    // The largest font scale, down to the minimum, at which the text fits `bounds` in the lines
    // allowed; 0 when it fits at none.
    double fittingScale(const AttributedString& text, const Rect& bounds) const;
    Size measure(double maxWidth) const;
    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::natural;
    int lines_ = 1;
    graphics::LineBreakMode lineBreak_ = graphics::LineBreakMode::byTruncatingTail;
    bool adjusts_ = false;
    double minimumScale_ = 0;
    double preferredMaxWidth_ = 0;
    bool enabled_ = true;
    bool adjustsForCategory_ = false;
    // The last measurement, for the width it was made at (layout asks on every solve).
    mutable std::optional<std::pair<double, Size>> measured_;
    // A label of several lines measures its intrinsic size unwrapped until layout gives it less
    // room (then at the width it got): the limit, and the width the text took at it.
    double wrapLimit_ = 0;
    mutable double wrappedWidth_ = 0;
};

} // namespace ui
