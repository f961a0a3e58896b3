#pragma once
// A one-line text field: typing as first responder, a steady caret, placeholder, secure entry and
// a delegate that may refuse changes.
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Font.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/TextFieldDelegate.hpp"
#include "platform/ui/TextInputTraits.hpp"

namespace ui {

using graphics::AttributedString;
using graphics::Font;
using graphics::TextAlignment;

class TextField : public Control {
  public:
    TextField();
    explicit TextField(Rect frame) : TextField() { setFrame(frame); }

    const std::string& text() const { return text_; }
    void setText(std::string t);
    // Overwrites the text's memory, then empties it (for secrets).
    void wipeText();
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) {
        placeholder_ = std::move(p);
        textChanged();
    }
    Font font() const { return font_; }
    void setFont(Font f) {
        font_ = f;
        invalidateIntrinsicContentSize();
    }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) {
        textColor_ = c;
        setNeedsDisplay();
    }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) {
        alignment_ = a;
        setNeedsDisplay();
    }
    KeyboardType keyboardType() const { return keyboard_; }
    void setKeyboardType(KeyboardType k) { keyboard_ = k; }
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType r) { returnKey_ = r; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) {
        secure_ = s;
        setNeedsDisplay();
    }
    // A custom keyboard and an accessory bar shown while editing.
    std::shared_ptr<View> inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    std::shared_ptr<View> inputAccessoryView() const { return accessory_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { accessory_ = std::move(v); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return isFirstResponder(); }
    // Clears the text (the clear button), asking the delegate first.
    void clear();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool hasText() const override { return !text_.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didTap() override;

    // The caret at the insertion point (the end of the text), in bounds; none unless editing.
    std::optional<Rect> caretRect() const;

    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    std::string accessibilityText() const override;
    // The text as drawn: the typed text (bullets when secure) or the placeholder.
    AttributedString shownText() const;
    bool isAccessibilityElement() const override { return true; }

  private:
    bool replace(graphics::TextRange range, const std::string& with);
    void textChanged();
    std::string text_, placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::natural;
    KeyboardType keyboard_ = KeyboardType::defaultType;
    ReturnKeyType returnKey_ = ReturnKeyType::defaultKey;
    TextFieldViewMode clearMode_ = TextFieldViewMode::never;
    bool secure_ = false;
    std::shared_ptr<View> inputView_, accessory_;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

} // namespace ui
