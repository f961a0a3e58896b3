/*
 * Edits, measures and draws one line of UTF-8 text. Typing and deleting go through replace, where
 * the delegate may refuse, and then through textChanged, which asks for a redraw and a new size;
 * setText and wipeText skip the delegate and send no actions. Insertion and deletion happen at the
 * end of the text, which is where the caret is drawn. Drawing and the caret both lay out
 * shownText, so bullets and placeholder are handled in one place.
 */
#include "platform/ui/TextField.hpp"

#include <cstring>

#include <algorithm>
#include <cmath>
#include <pango/pangocairo.h>

#include "platform/ui/KeyboardNotifications.hpp"

namespace ui {

TextField::TextField() {
    // draw paints only text and caret, so whatever lies behind the field has to show through.
    setOpaque(false);
}

void TextField::setText(std::string t) {
    text_ = std::move(t);
    textChanged();
}

void TextField::textChanged() {
    setNeedsDisplay();
    // The field's size follows its text (or placeholder).
    invalidateIntrinsicContentSize();
}

bool TextField::replace(graphics::TextRange range, const std::string& with) {
    // Location is clamped first, so the unsigned subtraction below cannot wrap. In "abc", {5, 2}
    // becomes {3, 0} and {2, 9} becomes {2, 1}. The delegate sees the clamped range.
    range.location = std::min(range.location, text_.size());
    range.length = std::min(range.length, text_.size() - range.location);
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::shouldChangeCharacters) &&
                             !d->shouldChangeCharacters(*this, range, with))
        return false;
    text_.replace(range.location, range.length, with);
    textChanged();
    sendActions(editingChanged);
    return true;
}

void TextField::insertText(const std::string& text) {
    // Return is never inserted. It goes to the delegate if that answers shouldReturn, and
    // otherwise is sent as an action.
    if (text == "\n" || text == "\r") {
        auto d = delegate();
        if (d && d->respondsTo(TextFieldDelegate::Op::shouldReturn))
            d->textFieldShouldReturn(*this);
        else
            sendActions(editingDidEndOnExit);
        return;
    }
    replace({text_.size(), 0}, text);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Back over one UTF-8 character.
    std::size_t at = text_.size() - 1;
    // Continuation bytes have the form 10xxxxxx. For "aé" (61 C3 A9), at steps from 2 to 1 and two
    // bytes are removed.
    while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80)
        --at;
    replace({at, text_.size() - at}, "");
}

void TextField::clear() {
    // Clearing has its own question to the delegate; shouldChangeCharacters is not asked.
    if (auto d = delegate();
        d && d->respondsTo(TextFieldDelegate::Op::shouldClear) && !d->textFieldShouldClear(*this))
        return;
    text_.clear();
    textChanged();
    sendActions(editingChanged);
}

// The delegate can refuse before focus moves. Once it has moved, the order is delegate, actions,
// then the keyboard notification. A field that already has focus returns true without repeating
// any of them.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::shouldBeginEditing) &&
                             !d->textFieldShouldBeginEditing(*this))
        return false;
    if (!Control::becomeFirstResponder()) return false;
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::didBeginEditing))
        d->textFieldDidBeginEditing(*this);
    sendActions(editingDidBegin);
    setNeedsDisplay();
    postKeyboardNotification(keyboardWillShowNotification, *this, accessory_);
    return true;
}

// A field without focus returns true and announces nothing. The delegate's refusal comes before
// the notification, so observers do not hear of a hide that it stopped.
bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate();
        d && d->respondsTo(TextFieldDelegate::Op::shouldEndEditing) && !d->textFieldShouldEndEditing(*this))
        return false;
    // Observers hear of the keyboard going while the field is still first responder.
    postKeyboardNotification(keyboardWillHideNotification, *this, accessory_);
    if (!Control::resignFirstResponder()) return false;
    if (auto d = delegate(); d && d->respondsTo(TextFieldDelegate::Op::didEndEditing))
        d->textFieldDidEndEditing(*this);
    sendActions(editingDidEnd);
    setNeedsDisplay();
    return true;
}

void TextField::didTap() {
    becomeFirstResponder();
    Control::didTap();
}

Size TextField::intrinsicContentSize() const {
    graphics::TextAttributes a;
    a.font = font_;
    // An empty field without a placeholder is measured as "M", so it keeps a line's height. A text
    // of 40.2 by 20.1 gives 49 by 27; the extra 8 in width makes room for the inset used in
    // drawing.
    Size s = graphics::measureText(
        AttributedString(text_.empty() ? (placeholder_.empty() ? "M" : placeholder_) : text_, a));
    return Size{std::ceil(s.width) + 8, std::ceil(s.height) + 6};
}

void TextField::wipeText() {
    // Zeroed before clear, which would only shorten the string and leave its bytes in memory.
    // explicit_bzero is used because the compiler may not drop it.
    explicit_bzero(text_.data(), text_.size());
    text_.clear();
    textChanged();
}

AttributedString TextField::shownText() const {
    graphics::TextAttributes a;
    a.font = font_;
    std::string shown = text_;
    if (secure_) {
        // One bullet a character, never the text itself.
        shown.clear();
        // Counts only bytes that start a character, so a two-byte "é" gives one bullet.
        for (unsigned char c : text_)
            if ((c & 0xC0) != 0x80) shown += "\u2022";
    }
    // The placeholder's grey follows the appearance, as the system's placeholder colour does.
    const Color placeholder = traitCollection().userInterfaceStyle == UserInterfaceStyle::dark
                                  ? Color{235.0 / 255, 235.0 / 255, 245.0 / 255, 0.3}
                                  : Color{60.0 / 255, 60.0 / 255, 67.0 / 255, 0.3};
    a.foregroundColor = shown.empty() ? placeholder : textColor_;
    AttributedString text(shown.empty() ? placeholder_ : shown, a);
    graphics::ParagraphStyle p;
    p.alignment = alignment_;
    text.setParagraphStyle(p);
    return text;
}

// Finds the caret from the same inset and text as draw, so the two line up.
std::optional<Rect> TextField::caretRect() const {
    if (!isFirstResponder()) return std::nullopt;
    Rect b = bounds().insetBy(4, 0);
    AttributedString text = shownText();
    graphics::TextLayout layout(text, b.width(), 1);
    // After the last typed character; at the line's start while the placeholder shows.
    int index = text_.empty() ? 0 : static_cast<int>(text.string().size());
    PangoRectangle pos;
    pango_layout_index_to_pos(layout.pangoLayout(), index, &pos);
    // Without a measured height, a 17-point font gives a caret of 20.4.
    double height = layout.size().height > 0 ? layout.size().height : font_.pointSize * 1.2;
    // Pango positions are in units of 1/PANGO_SCALE. The upper limit keeps the 2-wide caret inside
    // the inset bounds when the text is longer than the field.
    double x = std::clamp(b.minX() + pos.x / static_cast<double>(PANGO_SCALE), b.minX(), b.maxX() - 2);
    return Rect{x, b.midY() - height / 2, 2, height};
}

void TextField::draw(graphics::GraphicsContext& ctx, const Rect&) {
    Rect b = bounds().insetBy(4, 0);
    AttributedString text = shownText();
    graphics::TextLayout layout(text, b.width(), 1);
    ctx.save();
    // Limits overlong text to the field; restore below lifts the clip for later drawing.
    ctx.clip(bounds());
    layout.draw(ctx.cairo(), Point{b.minX(), b.midY() - layout.size().height / 2});
    // A steady caret (no blink keeps drawings the same from one frame to the next).
    if (auto caret = caretRect()) {
        ctx.setFillColor(tintColor());
        ctx.fill(*caret);
    }
    ctx.restore();
}

// An explicit label wins, then the placeholder for an empty field. Secure text yields an empty
// string, so it is not read out.
std::string TextField::accessibilityText() const {
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    return text_.empty() ? placeholder_ : (secure_ ? std::string() : text_);
}

} // namespace ui
