/*
 * Keeps each kind of button content in a map keyed by control state, and works out from these maps
 * what the present state shows, how large the button wants to be and where its parts are drawn.
 * Setters change one map and then ask for a new size or a redraw, while the readers for the
 * current state go through one shared fallback search. Measuring and drawing start from the same
 * title text and image size. Both set the image first, then the padding, then the title, as one
 * row centred inside the content insets.
 */
#include "platform/ui/Button.hpp"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>

#include "platform/ui/SystemColors.hpp"

namespace ui {

Button::Button(Type type) : type_(type) {
    setOpaque(false);
}

// Tries the exact state first. With values for normal and selected only, highlighted alone gives
// the normal one. An empty result means that not even normal has a value, and callers then apply
// their own default.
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

void Button::stateDidChange() {
    const auto perState = [](const auto& byState) {
        return std::any_of(byState.begin(), byState.end(),
                           [](const auto& e) { return e.first != stateNormal; });
    };
    // If a map has entries for normal only, the lookup gives the same value in each state and the
    // size can't change. Colours are left out because they don't affect measuring, but they and
    // the highlight fade still need the redraw below.
    if (perState(titles_) || perState(images_) || perState(attributed_) || perState(backgrounds_))
        invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

std::optional<std::string> Button::title(unsigned s) const {
    return lookup(titles_, s);
}
void Button::setTitle(std::optional<std::string> t, unsigned s) {
    // No value removes the entry, so the state falls back again. An empty string is stored, and so
    // hides the normal title for that state.
    if (t)
        titles_[s] = *t;
    else
        titles_.erase(s);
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
    // A picture (not a symbol) behind the content sets the least size.
    invalidateIntrinsicContentSize();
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
    // An attributed title wins even when it is set for normal only and the plain title is set for
    // this very state.
    if (auto a = currentAttributedTitle()) return a->string();
    return title(state());
}
Color Button::currentTitleColor() const {
    // The lookup includes the fallback to normal, so a colour set for normal is used for a
    // disabled button too. The dimmed defaults below apply only when no colour is found.
    if (auto c = titleColor(state())) return *c;
    Color base = type_ == Type::custom ? Color{1, 1, 1, 1} : tintColor();
    if (!isEnabled()) return type_ == Type::custom ? base.withAlphaComponent(0.5) : systemColors::gray();
    return base;
}
std::optional<Image> Button::currentImage() const {
    // The built-in symbols stand in only when neither this state nor normal has an image.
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
    if (img->isSymbol()) return {symbolSize_, symbolSize_};
    return img->size();
}

AttributedString Button::titleText() const {
    // An attributed title is returned as it is: the button's font and title colour go into plain
    // titles only.
    if (auto a = currentAttributedTitle()) return *a;
    auto t = currentTitle();
    if (!t || t->empty()) return AttributedString();
    graphics::TextAttributes attrs;
    attrs.font = font_;
    attrs.foregroundColor = currentTitleColor();
    return AttributedString(*t, attrs);
}

Size Button::titleSize(const AttributedString& title) const {
    if (!title.length()) return {0, 0};
    // The cache holds one title, so switching between two states with different titles measures
    // each time. An empty title returns earlier and leaves the cached entry in place.
    if (!measuredTitle_ || measuredTitle_->first != title)
        measuredTitle_.emplace(title, graphics::measureText(title));
    return measuredTitle_->second;
}

Size Button::intrinsicContentSize() const {
    Size text = titleSize(titleText());
    Size img = imageSize();
    // The padding counts only between two parts: a title 60 wide and an image 17 wide with padding
    // 4 give 81, the title alone 60.
    double w = text.width + img.width + (text.width > 0 && img.width > 0 ? padding_ : 0);
    double h = std::max(text.height, img.height);
    // The background is a lower limit for the content before the insets are added: a picture 100
    // wide with insets of 10 on both sides asks for 120.
    if (auto bg = currentBackgroundImage(); bg && !bg->isSymbol()) {
        w = std::max(w, bg->width());
        h = std::max(h, bg->height());
    }
    w += contentInsets_.left + contentInsets_.right;
    h += contentInsets_.top + contentInsets_.bottom;
    if (type_ == Type::system && w == 0) return {30, 34};
    // Only a button with a title is raised to a height of 30. One showing just a 17 point symbol,
    // without insets, stays 17 high.
    return Size{std::ceil(w), std::ceil(std::max(h, text.height > 0 ? 30.0 : h))};
}

Rect Button::contentFrame() const {
    const Rect content = bounds().inset(contentInsets_);
    const Size text = titleSize(titleText());
    const Size img = imageSize();
    const double width = img.width + (text.width > 0 && img.width > 0 ? padding_ : 0) + text.width,
                 height = std::max(img.height, text.height);
    // Content 120 wide in an area 100 wide starts 10 to the left of that area and ends 10 to its
    // right.
    return Rect{content.midX() - width / 2, content.midY() - height / 2, width, height};
}

std::optional<double> Button::firstBaselineFromTop() const {
    AttributedString title = titleText();
    if (!title.length()) return std::nullopt;
    graphics::TextLayout layout(title);
    // In bounds 44 high, a title 20 high with its baseline at 15 gives 12 + 15 = 27.
    return (bounds().height() - layout.size().height) / 2 + layout.firstBaseline();
}

void Button::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds();
    // The count looks for the exact highlighted key, so giving that state its own colour replaces
    // the dimming.
    double fade = isHighlighted() && type_ == Type::system && !colors_.count(stateHighlighted) ? 0.3 : 1.0;
    // The background fills the whole bounds, insets included, and goes first so that the image and
    // title lie over it.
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
    double x = content.midX() - total / 2;
    if (auto image = currentImage()) {
        Rect r{x, content.midY() - img.height / 2, img.width, img.height};
        Color tint = type_ == Type::custom && !image->isSymbol() ? tintColor() : tintColor();
        // The image here is a copy returned by value, so the change of rendering mode doesn't
        // reach the stored one.
        if (image->renderingMode() == graphics::RenderingMode::automatic && type_ == Type::system &&
            !image->isSymbol())
            *image = image->withRenderingMode(graphics::RenderingMode::alwaysTemplate);
        graphics::drawImage(ctx.cairo(), *image, r, tint, fade);
    }
    if (layout) {
        cairo_t* cr = ctx.cairo();
        cairo_save(cr);
        // The title is drawn into a group and then painted once with the fade, so that its parts
        // dim together. Push and pop must stay under the same condition, and the outer save and
        // restore keep the group from remaining as the context's source.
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
    return currentTitle().value_or(std::string());
}

void Button::didTap() {
    Control::didTap();
}

} // namespace ui
