/*
 * Implements controls and simple views on Cairo and Pango: event dispatch and touch tracking, then
 * labels, image views, buttons, switches, text fields, spinners and blur panels. A completed touch
 * reaches didTap, where a switch toggles and a text field takes the focus before the events go
 * out. Setters store a value and then ask for a redraw, a new measurement or both. Measuring and
 * drawing share helpers such as displayedText and titleText, so the size reported for a label or
 * button comes from the same styled text that is painted.
 */
#include "platform/ui/Controls.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Window.hpp"

namespace ui {

namespace systemColors {
// Components run from 0 to 1, so 8-bit values are divided by 255: 122 becomes about 0.478.
Color blue() {
    return Color{0, 122.0 / 255, 1, 1};
}
Color label(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
}
Color secondaryLabel(UserInterfaceStyle s) {
    // With alpha below 1 the background shows through, so the resulting shade depends on what lies
    // behind the text.
    return s == UserInterfaceStyle::dark ? Color{235.0 / 255, 235.0 / 255, 245.0 / 255, 0.6}
                                         : Color{60.0 / 255, 60.0 / 255, 67.0 / 255, 0.6};
}
Color systemBackground(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
}
Color separator(UserInterfaceStyle s) {
    return s == UserInterfaceStyle::dark ? Color{84.0 / 255, 84.0 / 255, 88.0 / 255, 0.6}
                                         : Color{60.0 / 255, 60.0 / 255, 67.0 / 255, 0.29};
}
Color gray() {
    return Color{142.0 / 255, 142.0 / 255, 147.0 / 255, 1};
}
Color green() {
    return Color{52.0 / 255, 199.0 / 255, 89.0 / 255, 1};
}
Color red() {
    return Color{1, 59.0 / 255, 48.0 / 255, 1};
}
} // namespace systemColors

// Control ------------------------------------------------------------------------------------------------

int Control::addTarget(Handler handler, unsigned events) {
    // The token is stored first and advanced on return, so the caller gets the number that is in
    // the list.
    targets_.push_back({nextToken_, events, std::move(handler)});
    return nextToken_++;
}

void Control::removeTarget(int token) {
    // An unknown token matches nothing and leaves the list as it was.
    targets_.erase(
        std::remove_if(targets_.begin(), targets_.end(), [&](auto& t) { return t.token == token; }),
        targets_.end());
}

void Control::sendActions(unsigned events) {
    // The control must already be owned by a shared_ptr, otherwise shared_from_this throws.
    // Holding the result lets a handler release the control without destroying it in the middle of
    // the loop.
    auto keep = shared_from_this();
    // Handlers may change targets_ while this runs. A target removed by an earlier handler is
    // still called in this round, and one added waits for the next.
    auto targets = targets_;
    for (auto& t : targets)
        if ((t.events & events) && t.handler) t.handler(*this);
}

bool Control::hasActions(unsigned events) const {
    // Any overlap counts, so a query for several events is true when a single one has a target.
    return std::any_of(targets_.begin(), targets_.end(), [&](auto& t) { return t.events & events; });
}

void Control::setEnabled(bool e) {
    enabled_ = e;
    stateDidChange();
    setNeedsDisplay();
}
void Control::setSelected(bool s) {
    selected_ = s;
    stateDidChange();
    setNeedsDisplay();
}
void Control::setHighlighted(bool h) {
    // touchesMoved sets this at each move, so an unchanged value must not notify or redraw.
    if (highlighted_ == h) return;
    highlighted_ = h;
    stateDidChange();
    setNeedsDisplay();
}

unsigned Control::state() const {
    // The bits combine: a selected control under a finger gives 4 | 1 = 5, the key a button then
    // looks up first.
    unsigned s = stateNormal;
    if (!enabled_) s |= stateDisabled;
    if (selected_) s |= stateSelected;
    if (highlighted_) s |= stateHighlighted;
    return s;
}

void Control::touchesBegan(const std::vector<Touch>& touches) {
    // A disabled control does not start tracking, which also makes it ignore the moves and the end
    // of that touch.
    if (!enabled_ || touches.empty()) return;
    tracking_ = inside_ = true;
    setHighlighted(true);
    // A second quick tap sends both bits in one call, so a target registered for both runs once.
    sendActions(touchDown | (touches.front().tapCount > 1 ? unsigned(touchDownRepeat) : 0u));
}

void Control::touchesMoved(const std::vector<Touch>& touches) {
    if (!tracking_ || touches.empty()) return;
    // The platform keeps a touch "inside" within 70 points of the control.
    Point p = touches.front().location(this);
    // A negative inset grows the rectangle: a 100 by 40 control accepts x from -70 to 170 and y
    // from -70 to 110.
    bool inside = bounds().insetBy(-70, -70).contains(p);
    // Compares with the previous move, so enter and exit are sent just at a crossing, ahead of the
    // drag event for the new position.
    if (inside != inside_) sendActions(inside ? touchDragEnter : touchDragExit);
    sendActions(inside ? touchDragInside : touchDragOutside);
    inside_ = inside;
    setHighlighted(inside);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
    if (!tracking_) return;
    // Tracking and highlight are reset before any handler runs, so handlers see the control at
    // rest.
    tracking_ = false;
    setHighlighted(false);
    Point p = touches.empty() ? Point{} : touches.front().location(this);
    // The lifting point decides, not the inside_ flag from the last move.
    if (bounds().insetBy(-70, -70).contains(p)) {
        // A primary-action menu takes the place of the tap: didTap is not called and touchUpInside
        // is not sent, even when there is no window to show the menu in.
        if (menu_ && showsMenu_) {
            if (Window* w = window()) w->presentMenu(*menu_, weakSelf());
            return;
        }
        didTap();
    } else {
        sendActions(touchUpOutside);
    }
}

void Control::touchesCancelled(const std::vector<Touch>&) {
    // A cancelled touch ends tracking with touchCancel alone, so it cannot trigger the control's
    // action.
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActions(touchCancel);
}

void Control::didTap() {
    // Sent together, so a target registered for both events is called once per tap.
    sendActions(touchUpInside | primaryActionTriggered);
}

// Label --------------------------------------------------------------------------------------------------

Label::Label() {
    // A label takes no touches itself, and it is not opaque because it paints nothing behind its
    // text.
    setUserInteractionEnabled(false);
    setOpaque(false);
}
Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    // Plain text replaces attributed text; left in place, the old attributed string would still
    // win in displayedText.
    attributed_.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributed_ = std::move(text);
    // The plain copy is kept in step because the empty checks and accessibilityText read text_.
    // Passing no value leaves the last plain text, which is then shown in the label's own style.
    if (attributed_) text_ = attributed_->string();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void Label::setFont(Font f) {
    font_ = f;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}
void Label::setTextColor(Color c) {
    textColor_ = c;
    setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}
void Label::setNumberOfLines(int n) {
    // The line limit decides whether text is measured at its natural width or wrapped, so the size
    // must be worked out again.
    lines_ = n;
    invalidateIntrinsicContentSize();
}
void Label::setLineBreakMode(graphics::LineBreakMode m) {
    lineBreak_ = m;
    setNeedsDisplay();
}

// Builds the styled string used for both measuring and drawing. Attributed text keeps its own
// fonts and colours, with gaps filled from the label; plain text takes the label's style
// throughout.
AttributedString Label::displayedText() const {
    AttributedString out;
    if (attributed_) {
        out = *attributed_;
        // Unset fonts and colours take the label's.
        for (const auto& run : attributed_->runs()) {
            // Holds just the missing attributes of this run, so adding them cannot override ones
            // the text has set. The loop reads attributed_ while the copy in out is changed.
            graphics::TextAttributes fill;
            if (!run.attributes.font) fill.font = font_;
            if (!run.attributes.foregroundColor) fill.foregroundColor = textColor_;
            out.addAttributes(fill, run.range);
        }
    } else {
        graphics::TextAttributes a;
        a.font = font_;
        // A disabled label keeps 40 percent of its colour's alpha: 0.5 becomes 0.2. Attributed
        // text is not dimmed here.
        a.foregroundColor = enabled_ ? textColor_ : textColor_.withAlphaComponent(textColor_.alpha * 0.4);
        out = AttributedString(text_, a);
    }
    graphics::ParagraphStyle p = out.paragraphStyle();
    // Attributed text with an explicit alignment keeps it; natural gives way to the label's. The
    // line break mode is always the label's.
    if (!attributed_ || p.alignment == TextAlignment::natural) p.alignment = alignment_;
    p.lineBreakMode = lineBreak_;
    out.setParagraphStyle(p);
    return out;
}

Size Label::intrinsicContentSize() const {
    if (text_.empty()) return {0, 0};
    // Zero asks for the unwrapped natural width. Several lines need a width to wrap at: the
    // preferred one, or failing that the current bounds.
    double maxWidth = lines_ == 1 ? 0 : preferredMaxLayoutWidth();
    if (lines_ != 1 && maxWidth <= 0 && bounds().width() > 0) maxWidth = bounds().width();
    graphics::TextLayout layout(displayedText(), maxWidth, lines_);
    Size s = layout.size();
    // Rounded up so the text fits in whole points: 41.2 wide becomes 42, while 41 would cut or
    // wrap it.
    return Size{std::ceil(s.width), std::ceil(s.height)};
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return {0, 0};
    // Wraps at the offered width unless the label has one line, whose natural width is returned
    // even if it exceeds the offer.
    graphics::TextLayout layout(displayedText(), lines_ == 1 ? 0 : size.width, lines_);
    Size s = layout.size();
    return Size{std::ceil(s.width), std::ceil(s.height)};
}

std::optional<double> Label::firstBaselineFromTop() const {
    if (text_.empty()) return std::nullopt;
    graphics::TextLayout layout(displayedText(), bounds().width(), lines_);
    // Matches the vertical centring in drawText: text 20 high in a label 40 high starts at 10.
    // Text taller than the label counts from the top edge.
    double top = std::max(0.0, (bounds().height() - layout.size().height) / 2);
    return top + layout.firstBaseline();
}

void Label::draw(graphics::GraphicsContext& ctx, const Rect&) {
    drawText(ctx, bounds());
}

void Label::drawText(graphics::GraphicsContext& ctx, const Rect& b) {
    if (text_.empty()) return;
    AttributedString text = displayedText();
    auto layout = std::make_unique<graphics::TextLayout>(text, b.width(), lines_);
    if (adjusts_ && lines_ == 1) {
        // Shrink the fonts until the line fits, down to the minimum scale.
        graphics::TextLayout natural(text, 0, 1);
        // Measured without a width limit, since a layout limited to the label could not tell how
        // far the text overflows.
        double width = natural.size().width;
        if (width > b.width() && width > 0) {
            double scale = std::max(minimumScale_ > 0 ? minimumScale_ : 0.01, b.width() / width);
            AttributedString shrunk = text;
            for (const auto& run : text.runs()) {
                graphics::TextAttributes a;
                // All runs shrink by the same factor, so mixed sizes keep their proportions: at
                // 0.8, 20 and 10 points become 16 and 8.
                a.font = run.attributes.font.value_or(font_).withSize(
                    run.attributes.font.value_or(font_).pointSize * scale);
                shrunk.addAttributes(a, run.range);
            }
            layout = std::make_unique<graphics::TextLayout>(shrunk, b.width(), 1);
        }
    }
    Size s = layout->size();
    // Labels centre their text vertically.
    double y = (b.height() - s.height) / 2;
    ctx.save();
    // Text larger than the rectangle is cut at its edges and does not paint over neighbours.
    ctx.clip(b);
    layout->draw(ctx.cairo(), Point{b.minX(), b.minY() + y});
    ctx.restore();
}

std::string Label::accessibilityText() const {
    // An explicit accessibility label wins over the text shown.
    return accessibilityLabel().empty() ? text_ : accessibilityLabel();
}

// Image view ---------------------------------------------------------------------------------------------

ImageView::ImageView() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}
ImageView::ImageView(std::optional<Image> image) : ImageView() {
    image_ = std::move(image);
    // The view starts at the image's natural size, or at symbolSize_ square for a symbol. The
    // width check leaves the frame alone when there is no usable size.
    Size s = intrinsicContentSize();
    if (s.width > 0) setFrame(Rect{0, 0, s.width, s.height});
}
ImageView::ImageView(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void ImageView::setImage(std::optional<Image> image) {
    image_ = std::move(image);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

Size ImageView::intrinsicContentSize() const {
    if (!image_) return {noIntrinsicMetric, noIntrinsicMetric};
    if (image_->isSymbol()) return {symbolSize_, symbolSize_};
    return image_->size();
}

Rect contentRect(ContentMode mode, Size content, const Rect& b) {
    // Content without an area would divide by zero below, so the whole bounds are used.
    if (content.width <= 0 || content.height <= 0) return b;
    double sx = b.width() / content.width, sy = b.height() / content.height;
    switch (mode) {
    case ContentMode::scaleToFill:
        return b;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
        // The smaller ratio fits everything in and the larger covers the bounds. For 100 by 50 in
        // 200 by 200 the ratios are 2 and 4: fit gives 200 by 100 at y 50, fill gives 400 by 200
        // at x -100, spilling over both sides.
        double s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = content.width * s, h = content.height * s;
        return Rect{b.midX() - w / 2, b.midY() - h / 2, w, h};
    }
    case ContentMode::center:
        return Rect{b.midX() - content.width / 2, b.midY() - content.height / 2, content.width,
                    content.height};
    case ContentMode::top:
        return Rect{b.midX() - content.width / 2, b.minY(), content.width, content.height};
    case ContentMode::bottom:
        return Rect{b.midX() - content.width / 2, b.maxY() - content.height, content.width, content.height};
    case ContentMode::left:
        return Rect{b.minX(), b.midY() - content.height / 2, content.width, content.height};
    case ContentMode::right:
        return Rect{b.maxX() - content.width, b.midY() - content.height / 2, content.width, content.height};
    }
    // Modes without a case of their own use the full bounds.
    return b;
}

void ImageView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    // The highlighted image needs both the flag and an image; otherwise the normal one stays.
    const auto& img = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
    if (!img) return;
    Rect b = bounds();
    Rect r;
    if (img->isSymbol()) {
        // A symbol is drawn at symbolSize_, or smaller when the view is smaller. The three scaling
        // modes ignore symbolSize_ and use the shorter side. In either case it stays square and
        // centred, whatever edge the mode names.
        double side = std::min({symbolSize_, b.width(), b.height()});
        if (contentMode() == ContentMode::scaleAspectFit || contentMode() == ContentMode::scaleToFill ||
            contentMode() == ContentMode::scaleAspectFill)
            side = std::min(b.width(), b.height());
        r = Rect{b.midX() - side / 2, b.midY() - side / 2, side, side};
    } else {
        r = contentRect(contentMode(), img->size(), b);
    }
    graphics::drawImage(ctx.cairo(), *img, r, tintColor());
}

// Button -------------------------------------------------------------------------------------------------

Button::Button(Type type) : type_(type) {
    setOpaque(false);
}

// Finds the value for a control state, trying the exact combination first. State 5 (selected and
// highlighted) tries 5, then 4, then 0; state 1 tries 1 and then 0. Setting the normal value alone
// therefore covers all states.
template <class T> std::optional<T> Button::lookup(const std::map<unsigned, T>& m, unsigned state) const {
    auto it = m.find(state);
    if (it != m.end()) return it->second;
    // Highlighted+selected falls back to selected, then to normal.
    if (state & stateSelected) {
        it = m.find(stateSelected);
        if (it != m.end()) return it->second;
    }
    it = m.find(stateNormal);
    if (it != m.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> Button::title(unsigned s) const {
    return lookup(titles_, s);
}
void Button::setTitle(std::optional<std::string> t, unsigned s) {
    if (t)
        titles_[s] = *t;
    else
        titles_.erase(s);
    // A new title can change the width, so layout has to measure the button again.
    invalidateIntrinsicContentSize();
}
std::optional<Color> Button::titleColor(unsigned s) const {
    return lookup(colors_, s);
}
void Button::setTitleColor(std::optional<Color> c, unsigned s) {
    if (c)
        colors_[s] = *c;
    else
        colors_.erase(s);
    setNeedsDisplay();
}
std::optional<Image> Button::image(unsigned s) const {
    return lookup(images_, s);
}
void Button::setImage(std::optional<Image> i, unsigned s) {
    if (i)
        images_.insert_or_assign(s, *i);
    else
        images_.erase(s);
    invalidateIntrinsicContentSize();
}
std::optional<Image> Button::backgroundImage(unsigned s) const {
    return lookup(backgrounds_, s);
}
void Button::setBackgroundImage(std::optional<Image> i, unsigned s) {
    if (i)
        backgrounds_.insert_or_assign(s, *i);
    else
        backgrounds_.erase(s);
    setNeedsDisplay();
}
std::optional<AttributedString> Button::attributedTitle(unsigned s) const {
    return lookup(attributed_, s);
}
void Button::setAttributedTitle(std::optional<AttributedString> t, unsigned s) {
    if (t)
        attributed_.insert_or_assign(s, *t);
    else
        attributed_.erase(s);
    invalidateIntrinsicContentSize();
}

std::optional<std::string> Button::currentTitle() const {
    // An attributed title wins over a plain one, including one that was found through the fallback
    // to normal.
    if (auto a = currentAttributedTitle()) return a->string();
    return title(state());
}
Color Button::currentTitleColor() const {
    if (auto c = titleColor(state())) return *c;
    // Reached when no colour is set for the state or its fallbacks: custom buttons start from
    // white and the others from the tint colour.
    Color base = type_ == Type::custom ? Color{1, 1, 1, 1} : tintColor();
    if (!isEnabled()) return type_ == Type::custom ? base.withAlphaComponent(0.5) : systemColors::gray();
    return base;
}
std::optional<Image> Button::currentImage() const {
    // An image set by the caller comes before the built-in symbol of the button's type.
    if (auto i = image(state())) return i;
    if (type_ == Type::close) return Image::systemImage("xmark.circle.fill");
    if (type_ == Type::contactAdd) return Image::systemImage("plus.circle");
    if (type_ == Type::detailDisclosure) return Image::systemImage("info.circle");
    return std::nullopt;
}
std::optional<Image> Button::currentBackgroundImage() const {
    return backgroundImage(state());
}
std::optional<AttributedString> Button::currentAttributedTitle() const {
    return attributedTitle(state());
}

Size Button::imageSize() const {
    auto img = currentImage();
    if (!img) return {0, 0};
    // Symbols have no fixed size of their own here, so symbolSize_ decides; other images use their
    // natural size.
    if (img->isSymbol()) return {symbolSize_, symbolSize_};
    return img->size();
}

AttributedString Button::titleText() const {
    if (auto a = currentAttributedTitle()) return *a;
    auto t = currentTitle();
    // An empty string has length 0, which callers take as no title and so skip the text layout.
    if (!t || t->empty()) return AttributedString();
    graphics::TextAttributes attrs;
    attrs.font = font_;
    attrs.foregroundColor = currentTitleColor();
    return AttributedString(*t, attrs);
}

Size Button::intrinsicContentSize() const {
    AttributedString title = titleText();
    Size text = title.length() ? graphics::measureText(title) : Size{0, 0};
    Size img = imageSize();
    // Padding counts just when both parts are there, so a lone title or image gets no stray gap.
    double w = text.width + img.width + (text.width > 0 && img.width > 0 ? padding_ : 0);
    double h = std::max(text.height, img.height);
    // A background image sets a lower limit, so the button is at least as large as the picture.
    // Symbols scale freely and are left out.
    if (auto bg = currentBackgroundImage(); bg && !bg->isSymbol()) {
        w = std::max(w, bg->width());
        h = std::max(h, bg->height());
    }
    w += contentInsets_.left + contentInsets_.right;
    h += contentInsets_.top + contentInsets_.bottom;
    // A system button with nothing to show still gets a size that can be tapped.
    if (type_ == Type::system && w == 0) return {30, 34};
    // A button with text is at least 30 high: an 18 point line with no insets gives 30. One with
    // just an image keeps the image's height plus insets.
    return Size{std::ceil(w), std::ceil(std::max(h, text.height > 0 ? 30.0 : h))};
}

std::optional<double> Button::firstBaselineFromTop() const {
    AttributedString title = titleText();
    if (!title.length()) return std::nullopt;
    graphics::TextLayout layout(title);
    // Centres the text first: in a button 30 high, text 18 high with its baseline at 14 gives 6 +
    // 14 = 20.
    return (bounds().height() - layout.size().height) / 2 + layout.firstBaseline();
}

void Button::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    // Pressing dims a system button to 0.3, unless a highlighted title colour is set and so
    // already shows the press.
    double fade = isHighlighted() && type_ == Type::system && !colors_.count(stateHighlighted) ? 0.3 : 1.0;
    if (auto bg = currentBackgroundImage()) graphics::drawImage(ctx.cairo(), *bg, b, tintColor(), fade);
    Rect content = b.inset(contentInsets_);
    AttributedString title = titleText();
    std::unique_ptr<graphics::TextLayout> layout;
    Size text{0, 0};
    if (title.length()) {
        layout = std::make_unique<graphics::TextLayout>(title);
        text = layout->size();
    }
    Size img = imageSize();
    double gap = text.width > 0 && img.width > 0 ? padding_ : 0;
    double total = img.width + gap + text.width;
    // Image, gap and title are centred as one group. With a centre at 100, an image of 20, a gap
    // of 8 and a title of 52, the total is 80: the image starts at 60 and the title at 88.
    double x = content.midX() - total / 2;
    if (auto image = currentImage()) {
        Rect r{x, content.midY() - img.height / 2, img.width, img.height};
        Color tint = type_ == Type::custom && !image->isSymbol() ? tintColor() : tintColor();
        // System buttons tint images left on automatic rendering. The change is made to the local
        // copy, so the stored image keeps its mode.
        if (image->renderingMode() == graphics::RenderingMode::automatic && type_ == Type::system &&
            !image->isSymbol())
            *image = image->withRenderingMode(graphics::RenderingMode::alwaysTemplate);
        graphics::drawImage(ctx.cairo(), *image, r, tint, fade);
    }
    if (layout) {
        cairo_t* cr = ctx.cairo();
        cairo_save(cr);
        // The title is drawn into a group and painted once with the fade, so text with several
        // colours dims evenly and its own colours need no change.
        if (fade < 1) cairo_push_group(cr);
        layout->draw(cr, Point{x + img.width + gap, content.midY() - text.height / 2});
        if (fade < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, fade);
        }
        cairo_restore(cr);
    }
}

std::string Button::accessibilityText() const {
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    // A button with no title and no accessibility label gives an empty string.
    return currentTitle().value_or(std::string());
}

void Button::didTap() {
    Control::didTap();
}

// Switch -------------------------------------------------------------------------------------------------

Switch::Switch() {
    setFrame(Rect{0, 0, 51, 31});
    setOpaque(false);
}

void Switch::setOn(bool on, bool) {
    // No events are sent from here, so code can set the switch without its own valueChanged
    // handler running. The second parameter is ignored and the new state shows at the next draw.
    on_ = on;
    setAccessibilityValue(on ? "1" : "0");
    setNeedsDisplay();
}

void Switch::didTap() {
    // The state changes before the events go out, so handlers read the new value. Control::didTap
    // is not called, so a switch sends no touchUpInside.
    setOn(!on_, true);
    sendActions(valueChanged | primaryActionTriggered);
}

void Switch::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    // The track keeps its 51 by 31 size and is centred, so larger bounds do not stretch it.
    Rect track{b.midX() - 25.5, b.midY() - 15.5, 51, 31};
    ctx.setFillColor(on_ ? onTint_.value_or(systemColors::green())
                         : Color{120.0 / 255, 120.0 / 255, 128.0 / 255, 0.16});
    ctx.fill(Path::roundedRect(track, 15.5));
    // The thumb is 27 across with a margin of 2 on each side: on, it starts 29 (27 + 2) before the
    // right edge; off, 2 after the left.
    Rect thumb{on_ ? track.maxX() - 29 : track.minX() + 2, track.minY() + 2, 27, 27};
    ctx.setFillColor(thumbTint_.value_or(Color{1, 1, 1, 1}));
    ctx.fillEllipse(thumb);
}

// Text field ---------------------------------------------------------------------------------------------

TextField::TextField() {
    setOpaque(false);
}

void TextField::setText(std::string t) {
    // Setting text from code asks no delegate and sends no editingChanged, unlike replace.
    text_ = std::move(t);
    setNeedsDisplay();
}

bool TextField::replace(graphics::TextRange range, const std::string& with) {
    // Offsets are bytes in text_. A range past the end is cut to fit: location 3 and length 10 in
    // a 5 byte text become 3 and 2, which keeps the string replace from throwing.
    range.location = std::min(range.location, text_.size());
    range.length = std::min(range.length, text_.size() - range.location);
    // The delegate is asked before the text changes, so a refusal leaves everything as it was and
    // returns false.
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::shouldChangeCharacters) &&
                             !d->shouldChangeCharacters(*this, range, with))
        return false;
    text_.replace(range.location, range.length, with);
    setNeedsDisplay();
    sendActions(editingChanged);
    return true;
}

void TextField::insertText(const std::string& text) {
    // A line break sent alone is the return key and is not inserted. A delegate that implements
    // shouldReturn handles it; otherwise editingDidEndOnExit is sent.
    if (text == "\n" || text == "\r") {
        auto d = delegate();
        if (d && d->respondsTo(TextFieldDelegate::Op::shouldReturn))
            d->textFieldShouldReturn(*this);
        else
            sendActions(editingDidEndOnExit);
        return;
    }
    // Typed text goes at the end, where caretRect draws the caret.
    replace({text_.size(), 0}, text);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Back over one UTF-8 character.
    std::size_t at = text_.size() - 1;
    // Continuation bytes look like 10xxxxxx, so the loop steps back to the lead byte. For "aé",
    // bytes 61 C3 A9, it moves from 2 to 1 and two bytes are removed; taking one would leave
    // invalid UTF-8.
    while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80)
        --at;
    // Deleting through replace gives the delegate the same veto as typing.
    replace({at, text_.size() - at}, "");
}

void TextField::clear() {
    if (auto d = delegate();
        d && d->respondsTo(TextFieldDelegate::Op::shouldClear) && !d->textFieldShouldClear(*this))
        return;
    // Clearing asks shouldClear and bypasses replace, so shouldChangeCharacters is not consulted.
    text_.clear();
    setNeedsDisplay();
    sendActions(editingChanged);
}

bool TextField::becomeFirstResponder() {
    // A field that is already editing reports success without repeating its callbacks and events.
    if (isFirstResponder()) return true;
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::shouldBeginEditing) &&
                             !d->textFieldShouldBeginEditing(*this))
        return false;
    // The delegate is asked first, then the focus is taken, and just after that succeeds are
    // didBeginEditing and editingDidBegin reported.
    if (!Control::becomeFirstResponder()) return false;
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::didBeginEditing))
        d->textFieldDidBeginEditing(*this);
    sendActions(editingDidBegin);
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate();
        d && d->respondsTo(TextFieldDelegate::Op::shouldEndEditing) && !d->textFieldShouldEndEditing(*this))
        return false;
    // If the base class keeps the focus, editing has not ended and neither the delegate nor the
    // targets are told so.
    if (!Control::resignFirstResponder()) return false;
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::didEndEditing))
        d->textFieldDidEndEditing(*this);
    sendActions(editingDidEnd);
    setNeedsDisplay();
    return true;
}

void TextField::didTap() {
    // The focus moves first, so touchUpInside handlers find the field already editing, unless the
    // request was refused.
    becomeFirstResponder();
    Control::didTap();
}

Size TextField::intrinsicContentSize() const {
    graphics::TextAttributes a;
    a.font = font_;
    // Measures the text, else the placeholder, else a single "M", so an empty field still has the
    // height of a line.
    Size s = graphics::measureText(
        AttributedString(text_.empty() ? (placeholder_.empty() ? "M" : placeholder_) : text_, a));
    // The 8 extra points are the 4 point margins that draw and caretRect leave on each side.
    return Size{std::ceil(s.width) + 8, std::ceil(s.height) + 6};
}

AttributedString TextField::shownText() const {
    graphics::TextAttributes a;
    a.font = font_;
    // One asterisk stands for each byte of the text, so the string's byte length stays the same
    // and the characters are not drawn.
    std::string shown = secure_ ? std::string(text_.size() ? std::string(text_.size(), '*') : "") : text_;
    a.foregroundColor = shown.empty() ? Color{60.0 / 255, 60.0 / 255, 67.0 / 255, 0.3} : textColor_;
    AttributedString text(shown.empty() ? placeholder_ : shown, a);
    graphics::ParagraphStyle p;
    p.alignment = alignment_;
    text.setParagraphStyle(p);
    return text;
}

std::optional<Rect> TextField::caretRect() const {
    // The caret exists just while the field has the focus.
    if (!isFirstResponder()) return std::nullopt;
    Rect b = bounds().insetBy(4, 0);
    AttributedString text = shownText();
    graphics::TextLayout layout(text, b.width(), 1);
    // After the last typed character; at the line's start while the placeholder shows.
    int index = text_.empty() ? 0 : static_cast<int>(text.string().size());
    PangoRectangle pos;
    pango_layout_index_to_pos(layout.pangoLayout(), index, &pos);
    // An empty layout may have no height, so the font size times 1.2 stands in: 20 points give 24.
    double height = layout.size().height > 0 ? layout.size().height : font_.pointSize * 1.2;
    // Pango positions are in units of 1/PANGO_SCALE point, 1024 to a point, so 10240 is 10 points.
    // The clamp keeps the 2 point caret within the margins when the text is wider than the field.
    double x = std::clamp(b.minX() + pos.x / static_cast<double>(PANGO_SCALE), b.minX(), b.maxX() - 2);
    return Rect{x, b.midY() - height / 2, 2, height};
}

void TextField::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds().insetBy(4, 0);
    AttributedString text = shownText();
    graphics::TextLayout layout(text, b.width(), 1);
    ctx.save();
    ctx.clip(bounds());
    layout.draw(ctx.cairo(), Point{b.minX(), b.midY() - layout.size().height / 2});
    // A steady caret (no blink keeps drawings the same from one frame to the next).
    if (auto caret = caretRect()) {
        ctx.setFillColor(tintColor());
        ctx.fill(*caret);
    }
    ctx.restore();
}

std::string TextField::accessibilityText() const {
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    // A secure field gives an empty string once it has text, so the secret is not exposed here;
    // while empty it gives the placeholder.
    return text_.empty() ? placeholder_ : (secure_ ? std::string() : text_);
}

// Activity indicator ------------------------------------------------------------------------------------

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
    Size s = intrinsicContentSize();
    setFrame(Rect{0, 0, s.width, s.height});
    // The spinner starts hidden and startAnimating shows it.
    setHidden(true);
    setOpaque(false);
    setUserInteractionEnabled(false);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    // The timer lives in the main run loop, so it has to be cancelled or it would go on firing
    // after the view is gone.
    if (timer_) foundation::RunLoop::main().cancel(timer_);
}

void ActivityIndicatorView::startAnimating() {
    // A nonzero timer_ means it is running, so a second start does not leave two timers with one
    // of them beyond cancelling.
    if (timer_) return;
    setHidden(false);
    // A weak reference keeps the repeating timer from holding the view alive, which would also
    // keep the destructor from cancelling it.
    std::weak_ptr<View> weak = weakSelf();
    timer_ = foundation::RunLoop::main().scheduleRepeating(1.0 / 12, [weak] {
        if (auto self = std::static_pointer_cast<ActivityIndicatorView>(weak.lock())) {
            // Twelve ticks a second over 8 steps make a full turn in two thirds of a second.
            self->phase_ = (self->phase_ + 1) % 8;
            self->setNeedsDisplay();
        }
    });
}

void ActivityIndicatorView::stopAnimating() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    // Zero marks it stopped, so a later start schedules a new timer.
    timer_ = 0;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // While the spinner is running it stays visible, and stopAnimating applies the setting later.
    if (!timer_) setHidden(h);
}

void ActivityIndicatorView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    double r = std::min(b.width(), b.height()) / 2;
    Color c = color_.value_or(systemColors::gray());
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.22);
    for (int i = 0; i < 8; ++i) {
        // Spokes are 45 degrees apart, starting straight up: spoke 0 points to twelve o'clock and,
        // with y growing downwards, spoke 2 to three o'clock.
        double a = i * M_PI / 4 - M_PI / 2;
        // The spoke at phase_ is fully opaque. One place further round gives 0.25 + 0.75 * 0.525,
        // about 0.64, and seven places give about 0.31. Adding 8 before the remainder keeps it
        // from being negative.
        double alpha =
            0.25 + 0.75 * ((i - phase_ + 8) % 8 == 0 ? 1.0 : ((8 - (i - phase_ + 8) % 8) / 8.0) * 0.6);
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
        cairo_move_to(cr, b.midX() + r * 0.45 * std::cos(a), b.midY() + r * 0.45 * std::sin(a));
        cairo_line_to(cr, b.midX() + r * 0.9 * std::cos(a), b.midY() + r * 0.9 * std::sin(a));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Visual effect ------------------------------------------------------------------------------------------

VisualEffectView::VisualEffectView(std::optional<BlurStyle> blur, bool vibrancy)
    : effect_(blur), vibrancy_(vibrancy) {
    setOpaque(false);
}

void VisualEffectView::setEffect(std::optional<BlurStyle> e) {
    effect_ = e;
    setNeedsDisplay();
}

std::shared_ptr<View> VisualEffectView::contentView() {
    if (!content_) {
        content_ = make<View>(bounds());
        // The content follows the bounds through its resizing mask, and layoutSubviews sets the
        // same frame again at each layout.
        content_->setAutoresizingMask(flexibleWidth | flexibleHeight);
        addSubview(content_);
    }
    return content_;
}

void VisualEffectView::layoutSubviews() {
    if (content_) content_->setFrame(bounds());
}

void VisualEffectView::draw(graphics::GraphicsContext& ctx, const Rect&) {
    // A vibrancy view, or one without an effect, paints no background and shows just its content.
    if (!effect_ || vibrancy_) return;
    // The dark style is dark in either appearance; other styles follow the interface.
    bool dark =
        *effect_ == BlurStyle::dark || traitCollection().userInterfaceStyle == UserInterfaceStyle::dark;
    // The blur is approximated by a translucent fill, and thinner materials let more of what is
    // behind through: 0.55, 0.7, or 0.85 for the rest.
    double alpha = *effect_ == BlurStyle::systemUltraThinMaterial ? 0.55
                   : *effect_ == BlurStyle::systemThinMaterial    ? 0.7
                                                                  : 0.85;
    ctx.setFillColor(dark ? Color{0.11, 0.11, 0.12, alpha} : Color{0.97, 0.97, 0.97, alpha});
    ctx.fill(bounds());
}

} // namespace ui
