/*
 * Turns attributed strings into Pango layouts, to measure or to draw them. An AttributedString
 * keeps its runs in text order, without gaps, and merges equal neighbours; TextLayout::configure
 * reads those runs, joins what they share into Pango attributes and sets the layout's other
 * properties. A TextLayout owns one layout for its lifetime, while measureText configures one
 * layout per thread again and again, so configure has to set every property each time. Lengths
 * pass to and from Pango multiplied by PANGO_SCALE, and ranges are byte offsets throughout.
 */
#include "platform/graphics/Text.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>

#include "platform/graphics/TextContext.hpp"

namespace graphics {
namespace {

// Pango colours have 16 bits a channel. Values outside 0 to 1 are clamped first, so 1.2 gives
// 65535 and does not wrap; 0.5 gives 32768.
guint16 channel(double v) {
    return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
}

// Natural and justified text both fall to the left alignment here; configure switches
// justification on separately.
PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

// The list takes ownership of the attribute. The range must be set before the insertion, because
// the list orders its attributes by start index. The end is exclusive.
void insert(PangoAttrList* list, PangoAttribute* attr, const TextRange& r) {
    attr->start_index = static_cast<guint>(r.location);
    attr->end_index = static_cast<guint>(r.location + r.length);
    pango_attr_list_insert(list, attr);
}

// Lets configure flush spans of different value types in one loop.
struct SpansBase {
    virtual ~SpansBase() = default;
    virtual void flush() = 0;
};

// Consecutive runs of one value of an attribute, inserted as one Pango attribute (none where
// `make` answers none, as for a value the layout has anyway).
template <class V> class Spans final : public SpansBase {
  public:
    Spans(PangoAttrList* list, std::function<PangoAttribute*(const V&)> make)
        : list_(list), make_(std::move(make)) {}
    void add(const std::optional<V>& value, const TextRange& r) {
        // Two absent values count as equal, so a stretch without the attribute grows like any
        // other. With runs 0 to 3 and 3 to 5 of the same value the span becomes 0 to 5; a new
        // value or a gap ends it. Runs must come in text order for this to work.
        if (value == value_ && end_ == r.location) {
            end_ += r.length;
            return;
        }
        flush();
        value_ = value;
        start_ = r.location;
        end_ = r.location + r.length;
    }
    void flush() override {
        // Called on each change of value and once more after the last run, without which the final
        // stretch would never reach the list. The reset makes a repeated flush do nothing.
        if (value_ && end_ > start_)
            if (PangoAttribute* a = make_(*value_)) insert(list_, a, TextRange{start_, end_ - start_});
        value_.reset();
        start_ = end_ = 0;
    }

  private:
    // Borrowed, not owned: the spans must be flushed while configure still holds the list.
    PangoAttrList* list_;
    std::function<PangoAttribute*(const V&)> make_;
    std::optional<V> value_;
    std::size_t start_ = 0, end_ = 0;
};

} // namespace

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
    // An empty string gets no run, so the attributes given with it are dropped.
    if (!text_.empty()) runs_.push_back({{0, text_.size()}, std::move(attributes)});
}

// Both strings are already normal, so only the seam can merge: an append costs what it adds, not
// what the string already holds (text built a character at a time stays linear).
void AttributedString::append(const AttributedString& other) {
    // Appending a string to itself goes through a copy, since the loop below would otherwise walk
    // runs_ while adding to it.
    if (&other == this) return append(AttributedString(other));
    const std::size_t base = text_.size();
    text_ += other.text_;
    for (auto run : other.runs_) {
        if (run.range.length == 0) continue;
        // The other string's offsets start at its own beginning. Appending "cd" to "ab" turns its
        // run from {0, 2} into {2, 2}, which then either extends the last run to {0, 4} or stands
        // alone.
        run.range.location += base;
        if (!runs_.empty() && runs_.back().attributes == run.attributes &&
            runs_.back().range.location + runs_.back().range.length == run.range.location)
            runs_.back().range.length += run.range.length;
        else
            runs_.push_back(std::move(run));
    }
    // An empty string takes on the paragraph style of what is appended; one with text keeps its
    // own.
    if (base == 0) paragraph_ = other.paragraph_;
}

void AttributedString::append(const std::string& text, TextAttributes attributes) {
    append(AttributedString(text, std::move(attributes)));
}

void AttributedString::addAttributes(const TextAttributes& a, TextRange range) {
    // Clips the range to the text. In a text of 5 bytes {3, 10} becomes 3 to 5, while {8, 2} gives
    // start and end both 5 and changes nothing.
    std::size_t end = std::min(text_.size(), range.location + range.length);
    std::size_t start = std::min(range.location, end);
    if (start == end) return;
    std::vector<Run> out;
    for (const auto& run : runs_) {
        std::size_t rs = run.range.location, re = rs + run.range.length;
        if (re <= start || rs >= end) {
            out.push_back(run);
            continue;
        }
        // A run that straddles an edge is split, its outer parts keeping the old attributes: {0,
        // 10} with the range {3, 4} yields {0, 3}, {3, 4} and {7, 3}.
        if (rs < start) out.push_back({{rs, start - rs}, run.attributes});
        Run mid{{std::max(rs, start), std::min(re, end) - std::max(rs, start)}, run.attributes};
        if (a.font) mid.attributes.font = a.font;
        if (a.foregroundColor) mid.attributes.foregroundColor = a.foregroundColor;
        if (a.backgroundColor) mid.attributes.backgroundColor = a.backgroundColor;
        // A zero offset or kern, or a false flag, reads as not set, so this method can add such an
        // attribute but not remove it; updateAttributes can do both.
        if (a.baselineOffset != 0) mid.attributes.baselineOffset = a.baselineOffset;
        if (a.kern != 0) mid.attributes.kern = a.kern;
        if (a.underline) mid.attributes.underline = true;
        if (a.strikethrough) mid.attributes.strikethrough = true;
        out.push_back(mid);
        if (re > end) out.push_back({{end, re - end}, run.attributes});
    }
    runs_ = std::move(out);
    normalise();
}

void AttributedString::updateAttributes(const std::function<void(TextAttributes&)>& change) {
    for (auto& run : runs_)
        change(run.attributes);
    // The callback sees only attributes, so the ranges stay intact, but neighbours may have become
    // equal and need merging.
    normalise();
}

TextAttributes AttributedString::attributesAt(std::size_t offset) const {
    for (const auto& run : runs_)
        if (offset >= run.range.location && offset < run.range.location + run.range.length)
            return run.attributes;
    // An offset at or past the end of the text belongs to no run and gets default attributes.
    return {};
}

// Drops empty runs and joins touching ones with equal attributes. The comparison of two strings
// goes run by run, so without this the same text could compare unequal just because it was split
// differently.
void AttributedString::normalise() {
    std::vector<Run> out;
    out.reserve(runs_.size());
    for (const auto& run : runs_) {
        if (run.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes &&
            out.back().range.location + out.back().range.length == run.range.location) {
            out.back().range.length += run.range.length;
        } else {
            out.push_back(run);
        }
    }
    runs_ = std::move(out);
}

// The caller owns the result and must free it. Equal-width digits are not part of a description;
// configure adds them as a font feature.
PangoFontDescription* newPangoFontDescription(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    std::string families = font.family;
    if (font.isSystemFont()) families += ",DejaVu Sans";
    pango_font_description_set_family(d, families.c_str());
    // An absolute size is not scaled by the font map's resolution, so a point is one unit of the
    // drawing's coordinates.
    pango_font_description_set_absolute_size(d, font.pointSize * PANGO_SCALE);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(numericWeight(font.weight)));
    pango_font_description_set_style(d, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

TextLayout::TextLayout(const AttributedString& text, double maxWidth, int maxLines) {
    layout_ = pango_layout_new(textContext());
    configure(layout_, text, maxWidth, maxLines);
}

// Sets everything a layout shows, so that one layout serves measurement after measurement.
void TextLayout::configure(PangoLayout* layout, const AttributedString& text, double maxWidth, int maxLines,
                           bool measuring) {
    pango_layout_set_text(layout, text.string().c_str(), static_cast<int>(text.string().size()));
    const ParagraphStyle& p = text.paragraphStyle();
    // The first run's font, or a default one, becomes the layout's own. Runs without a font fall
    // back to it, and it gives an empty text its line height.
    Font base = text.runs().empty() || !text.runs().front().attributes.font
                    ? Font{}
                    : *text.runs().front().attributes.font;
    PangoFontDescription* baseDesc = newPangoFontDescription(base);
    pango_layout_set_font_description(layout, baseDesc);
    // Pango has copied the description, so it can go at once; the same holds for the font
    // attribute below.
    pango_font_description_free(baseDesc);

    PangoAttrList* list = pango_attr_list_new();
    // One attribute a kind for each longest stretch of runs that agree on it: a text of many short
    // runs (an expression coloured digit by digit) is itemised and shaped in a few pieces, not one
    // a run. Measuring leaves out what only paints.
    Spans<Font> fonts(list, [&](const Font& f) -> PangoAttribute* {
        if (f == base) return nullptr; // the layout's own
        PangoFontDescription* d = newPangoFontDescription(f);
        PangoAttribute* a = pango_attr_font_desc_new(d);
        pango_font_description_free(d);
        return a;
    });
    // Asks the font for figures of equal width. This changes advances, so it counts when measuring
    // too, as do rise and letter spacing.
    Spans<bool> tabular(list, [](bool on) { return on ? pango_attr_font_features_new("tnum") : nullptr; });
    Spans<double> rise(list, [](double offset) {
        return offset != 0 ? pango_attr_rise_new(static_cast<int>(offset * PANGO_SCALE)) : nullptr;
    });
    Spans<double> kern(list, [](double points) {
        return points != 0 ? pango_attr_letter_spacing_new(static_cast<int>(points * PANGO_SCALE)) : nullptr;
    });
    Spans<Color> foreground(list, [](const Color& c) {
        return pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
    });
    Spans<double> alpha(list, [](double a) {
        // An opaque colour needs no attribute. The lower bound of 1 is there because Pango's
        // renderer takes an alpha of 0 as unset and would paint a fully clear text opaque.
        return a < 1 ? pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(a))) : nullptr;
    });
    Spans<Color> background(list, [](const Color& c) {
        return pango_attr_background_new(channel(c.red), channel(c.green), channel(c.blue));
    });
    Spans<bool> underline(
        list, [](bool on) { return on ? pango_attr_underline_new(PANGO_UNDERLINE_SINGLE) : nullptr; });
    Spans<bool> strikethrough(list,
                              [](bool on) { return on ? pango_attr_strikethrough_new(TRUE) : nullptr; });
    for (const auto& run : text.runs()) {
        const auto& a = run.attributes;
        fonts.add(a.font, run.range);
        tabular.add(a.font && a.font->monospacedDigits, run.range);
        rise.add(a.baselineOffset, run.range);
        kern.add(a.kern, run.range);
        // What follows only paints, so a measuring call leaves those spans empty and their flush
        // inserts nothing.
        if (measuring) continue;
        const Color fg = a.foregroundColor.value_or(Color{0, 0, 0, 1});
        // The colour is compared with its alpha fixed at 1 and the real alpha goes into its own
        // span, so runs that differ only in opacity still share one colour attribute.
        foreground.add(Color{fg.red, fg.green, fg.blue, 1}, run.range);
        alpha.add(fg.alpha, run.range);
        background.add(a.backgroundColor, run.range);
        underline.add(a.underline, run.range);
        strikethrough.add(a.strikethrough, run.range);
    }
    // Ends the last stretch of each kind, which must happen before the list goes to the layout.
    for (auto* spans : std::initializer_list<SpansBase*>{&fonts, &tabular, &rise, &kern, &foreground, &alpha,
                                                         &background, &underline, &strikethrough})
        spans->flush();
    pango_layout_set_attributes(layout, list);
    // The layout holds its own reference, so this gives up only the one made here.
    pango_attr_list_unref(list);

    pango_layout_set_alignment(layout, pangoAlignment(p.alignment));
    // Set to false for the other alignments as well, or a reused layout would keep justifying.
    pango_layout_set_justify(layout, p.alignment == TextAlignment::justified);
    pango_layout_set_spacing(layout, p.lineSpacing > 0 ? static_cast<int>(p.lineSpacing * PANGO_SCALE) : 0);
    // A width of 200 is passed as 200 * PANGO_SCALE; -1 stands for no width, so only paragraph
    // breaks end a line.
    pango_layout_set_width(layout, maxWidth > 0 ? static_cast<int>(maxWidth * PANGO_SCALE) : -1);
    // PANGO_WRAP_WORD_CHAR breaks between words and splits a word only when it does not fit on a
    // line by itself.
    pango_layout_set_wrap(layout, maxWidth > 0 && p.lineBreakMode == LineBreakMode::byCharWrapping
                                      ? PANGO_WRAP_CHAR
                                  : maxWidth > 0 ? PANGO_WRAP_WORD_CHAR
                                                 : PANGO_WRAP_WORD);
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    switch (p.lineBreakMode) {
    case LineBreakMode::byTruncatingHead:
        ellipsize = PANGO_ELLIPSIZE_START;
        break;
    case LineBreakMode::byTruncatingMiddle:
        ellipsize = PANGO_ELLIPSIZE_MIDDLE;
        break;
    case LineBreakMode::byTruncatingTail:
        ellipsize = PANGO_ELLIPSIZE_END;
        break;
    default:
        break;
    }
    // A line limit cuts the last line it keeps; without one the text wraps on (an ellipsizing
    // layout keeps one line a paragraph unless told more).
    const bool limited = maxWidth > 0 && maxLines > 0;
    // The limit decides whether anything is cut, the break mode only where. Word wrapping with
    // maxLines 2 ends in an ellipsis, while a truncating mode without a limit just wraps.
    pango_layout_set_ellipsize(layout, !limited                            ? PANGO_ELLIPSIZE_NONE
                                       : ellipsize == PANGO_ELLIPSIZE_NONE ? PANGO_ELLIPSIZE_END
                                                                           : ellipsize);
    // Pango reads a negative height as a number of lines for each paragraph, so -2 allows two
    // lines in each.
    pango_layout_set_height(layout, limited ? -maxLines : -1);
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

Size TextLayout::size() const {
    PangoRectangle logical;
    // The logical box is made of advances and line heights, so it can differ from what the glyphs
    // cover; inkRect gives that, and its origin need not be zero.
    pango_layout_get_extents(layout_, nullptr, &logical);
    return Size{static_cast<double>(logical.width) / PANGO_SCALE,
                static_cast<double>(logical.height) / PANGO_SCALE};
}

Rect TextLayout::inkRect() const {
    PangoRectangle ink;
    pango_layout_get_extents(layout_, &ink, nullptr);
    return Rect{static_cast<double>(ink.x) / PANGO_SCALE, static_cast<double>(ink.y) / PANGO_SCALE,
                static_cast<double>(ink.width) / PANGO_SCALE, static_cast<double>(ink.height) / PANGO_SCALE};
}

double TextLayout::firstBaseline() const {
    return static_cast<double>(pango_layout_get_baseline(layout_)) / PANGO_SCALE;
}

int TextLayout::lineCount() const {
    return pango_layout_get_line_count(layout_);
}

bool TextLayout::isRightToLeft() const {
    // Asks for the direction at byte 0, so later paragraphs have no say.
    return pango_layout_get_direction(layout_, 0) == PANGO_DIRECTION_RTL;
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
    cairo_save(cr);
    // Pango puts the layout's top-left at the current point. Saving the context does not save its
    // path, so a current point can outlive the restore.
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

Size measureText(const AttributedString& text, double maxWidth, int maxLines) {
    // One layout a thread, set afresh each time: making a layout costs as much as shaping a label's text.
    struct Reused {
        PangoLayout* layout = pango_layout_new(textContext());
        // Runs when its thread ends, as the object is thread-local.
        ~Reused() { g_object_unref(layout); }
    };
    thread_local Reused reused;
    // The earlier call's text, width and limits are all overwritten here, so no result depends on
    // what was measured before.
    TextLayout::configure(reused.layout, text, maxWidth, maxLines, true);
    PangoRectangle logical;
    pango_layout_get_extents(reused.layout, nullptr, &logical);
    return Size{static_cast<double>(logical.width) / PANGO_SCALE,
                static_cast<double>(logical.height) / PANGO_SCALE};
}

void drawText(cairo_t* cr, const AttributedString& text, const Rect& rect, int maxLines) {
    // Only the rectangle's origin and width matter: its height does not clip, and text is cut only
    // by maxLines. A width of zero or less means no wrapping and no limit.
    TextLayout layout(text, rect.width(), maxLines);
    layout.draw(cr, rect.origin);
}

} // namespace graphics
