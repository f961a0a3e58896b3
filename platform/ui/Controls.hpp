/*
 * Interactive widgets share one base that keeps enabled, selected and highlighted flags, receives
 * raw touches and passes events to registered handlers as bit masks. Subclasses plug in through a
 * tap hook and a state-change hook, while plain content views derive straight from View. Painting
 * is deferred: the inline setters store a value and then, where it matters, ask for a redraw or
 * for a new intrinsic size, and the draw overrides read the stored values later. Optional values
 * stand for "not set", which lets a state, tint or effect be absent without a special value.
 */
#pragma once
// Controls and simple content views: control events and target-actions, label, button (per-state
// titles, colours, images, background images, attributed titles, menus), image view, switch,
// text field, activity indicator and the blur stand-in.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/graphics/Text.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/View.hpp"

namespace ui {

using graphics::AttributedString;
using graphics::Font;
using graphics::Image;
using graphics::TextAlignment;

// Each event is a single bit, so one registration can cover several: touchUpInside |
// touchUpOutside is 64 | 128 = 192. Combining enumerators of this unscoped enum yields an integer,
// which is why the control methods take a plain unsigned mask.
enum ControlEvent : unsigned {
    touchDown = 1 << 0,
    touchDownRepeat = 1 << 1,
    touchDragInside = 1 << 2,
    touchDragOutside = 1 << 3,
    touchDragEnter = 1 << 4,
    touchDragExit = 1 << 5,
    touchUpInside = 1 << 6,
    touchUpOutside = 1 << 7,
    touchCancel = 1 << 8,
    valueChanged = 1 << 12,
    primaryActionTriggered = 1 << 13,
    editingDidBegin = 1 << 16,
    editingChanged = 1 << 17,
    editingDidEnd = 1 << 18,
    editingDidEndOnExit = 1 << 19,
    // Covers bits 0 to 11. valueChanged sits at bit 12 and primaryActionTriggered at bit 13, so a
    // handler registered with this mask does not match either of them.
    allTouchEvents = 0x0FFF,
    // Covers bits 16 to 19, exactly the four editing events above. A new editing event placed at
    // bit 20 or higher would fall outside this mask.
    allEditingEvents = 0x000F0000,
};

// States combine as bits: a disabled, selected control is 2 | 4 = 6. Normal is zero, the absence
// of the other bits, so test for it with == and not with &, which would give zero for any state.
enum ControlState : unsigned {
    stateNormal = 0,
    stateHighlighted = 1,
    stateDisabled = 2,
    stateSelected = 4,
    stateFocused = 8
};

// Handlers are given the control that fired, so one function can serve several controls.
// Subclasses customise behaviour through didTap and stateDidChange and leave registration and
// touch tracking to this class.
class Control : public View {
  public:
    using Handler = std::function<void(Control&)>;
    using View::View;

    // Returns a token for removeTarget.
    int addTarget(Handler handler, unsigned events);
    // Removal goes by token because std::function objects cannot be compared with each other. A
    // caller that may want to unregister has to keep the number addTarget gave it.
    void removeTarget(int token);
    // The argument is a mask, like the one given to addTarget, so a registration and a call relate
    // through the bits they share. For example, a handler registered for 192 shares bit 64 with a
    // call for touchUpInside.
    void sendActions(unsigned events);
    bool hasActions(unsigned events) const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    // Returned as unsigned and not as ControlState because a combination such as selected and
    // highlighted, 4 | 1 = 5, has no enumerator of its own.
    unsigned state() const;
    // Empty by default, so a subclass whose look depends on the state has to override it. Button
    // does so to request a redraw.
    virtual void stateDidChange() {}

    // These four overrides take over touch handling from View. Button, Switch and TextField leave
    // them alone and override didTap instead; a subclass that replaces one of these without
    // calling the Control version loses the tap tracking done here.
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    // The control's response to a completed tap (switches toggle, buttons send touchUpInside).
    virtual void didTap();

    // Menus shown by the control.
    const std::optional<Menu>& menu() const { return menu_; }
    // Passing nullopt removes the menu. The control holds the menu by value and this setter
    // requests no redraw.
    void setMenu(std::optional<Menu> m) { menu_ = std::move(m); }
    bool showsMenuAsPrimaryAction() const { return showsMenu_; }
    void setShowsMenuAsPrimaryAction(bool s) { showsMenu_ = s; }

  private:
    // One registration: the token identifies it for removal, and the events mask says which events
    // it is meant for.
    struct Target {
        int token;
        unsigned events;
        Handler handler;
    };
    std::vector<Target> targets_;
    // Counting begins above zero, which leaves 0 free for a caller to mean "no registration".
    int nextToken_ = 1;
    // Three independent flags stand behind the state mask. The defaults describe a control in the
    // normal state: enabled, neither selected nor highlighted.
    bool enabled_ = true, selected_ = false, highlighted_ = false;
    // Kept between touch callbacks. touchDragEnter and touchDragExit describe a change of
    // position, so where the touch was before has to be remembered to tell them from plain drags.
    bool tracking_ = false, inside_ = false;
    std::optional<Menu> menu_;
    bool showsMenu_ = false;
};

class Label : public View {
  public:
    Label();
    explicit Label(Rect frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // An attributed text replaces the plain one (and its font and colour) while set.
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    // Passing nullopt brings back the plain text. Its string, font and colour live in separate
    // fields, so they do not have to be set again.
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
    // Shrinking happens while the text is drawn, so a redraw is enough and the intrinsic size is
    // not invalidated.
    void setAdjustsFontSizeToFitWidth(bool a) {
        adjusts_ = a;
        setNeedsDisplay();
    }
    double minimumScaleFactor() const { return minimumScale_; }
    // The value is stored as given, with no range check.
    void setMinimumScaleFactor(double s) {
        minimumScale_ = s;
        setNeedsDisplay();
    }
    double preferredMaxLayoutWidth() const { return preferredMaxWidth_; }
    // Unlike the scale settings above, this width bears on how large the label wants to be, since
    // wrapping at a narrower width takes more lines. That is why it invalidates the intrinsic
    // size.
    void setPreferredMaxLayoutWidth(double w) {
        preferredMaxWidth_ = w;
        invalidateIntrinsicContentSize();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) {
        enabled_ = e;
        setNeedsDisplay();
    }
    bool adjustsFontForContentSizeCategory() const { return adjustsForCategory_; }
    // Just stores the flag: changing it neither redraws nor re-measures the label.
    void setAdjustsFontForContentSizeCategory(bool a) { adjustsForCategory_ = a; }

    // The text as drawn: the attributed text, else the plain text in the label's font and colour.
    AttributedString displayedText() const;
    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    std::optional<double> firstBaselineFromTop() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    // Draws the text in `rect` (the bounds, from draw): centred vertically, clipped, shrunk to fit
    // when asked. Subclasses inset or decorate the text here.
    virtual void drawText(graphics::GraphicsContext& ctx, const Rect& rect);
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }

  private:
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
    // Label derives from View and not from Control, so it needs its own enabled flag. It has no
    // part in the control state mask.
    bool enabled_ = true;
    bool adjustsForCategory_ = false;
};

class ImageView : public View {
  public:
    ImageView();
    explicit ImageView(std::optional<Image> image);
    explicit ImageView(Rect frame);

    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> image);
    const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
    // Requests a redraw but no new measurement, so swapping in a highlighted image of another size
    // does not by itself trigger layout.
    void setHighlightedImage(std::optional<Image> image) {
        highlightedImage_ = std::move(image);
        setNeedsDisplay();
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) {
        highlighted_ = h;
        setNeedsDisplay();
    }
    // The point size symbols are drawn at (their configuration).
    double symbolPointSize() const { return symbolSize_; }
    // The symbol size changes how much room the image needs, so this invalidates the intrinsic
    // size where the highlight setters settle for a redraw.
    void setSymbolPointSize(double s) {
        symbolSize_ = s;
        invalidateIntrinsicContentSize();
    }
    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    std::optional<Image> image_;
    std::optional<Image> highlightedImage_;
    bool highlighted_ = false;
    // Matches the default 17 point system font of labels and buttons, so symbols and neighbouring
    // text start out at the same point size.
    double symbolSize_ = 17;
};

// Where an image goes inside a rectangle for a content mode.
Rect contentRect(ContentMode mode, Size content, const Rect& bounds);

// Appearance is kept in one map per property, keyed by control state, and resolved when needed.
// With a title for normal (0) and one for selected (4), a selected button shows the second, and a
// button that is just highlighted (1) falls back to the first.
class Button : public Control {
  public:
    enum class Type { custom, system, close, detailDisclosure, contactAdd };
    explicit Button(Type type = Type::system);
    explicit Button(Rect frame) : Button(Type::system) { setFrame(frame); }

    Type buttonType() const { return type_; }
    std::optional<std::string> title(unsigned state) const;
    // The maps hold plain values and not optionals, so nullopt cannot be stored as an entry for a
    // state. The same goes for the other per-state setters.
    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<Color> titleColor(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    std::optional<Image> image(unsigned state) const;
    void setImage(std::optional<Image> image, unsigned state);
    std::optional<Image> backgroundImage(unsigned state) const;
    void setBackgroundImage(std::optional<Image> image, unsigned state);
    std::optional<AttributedString> attributedTitle(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);

    // What the current state shows (falls back to the normal state's values).
    std::optional<std::string> currentTitle() const;
    // Returns a plain Color where its neighbours return optionals: a button may lack a title or an
    // image, but a title that is drawn needs some colour, even if none was set.
    Color currentTitleColor() const;
    std::optional<Image> currentImage() const;
    std::optional<Image> currentBackgroundImage() const;
    std::optional<AttributedString> currentAttributedTitle() const;

    Font titleFont() const { return font_; }
    void setTitleFont(Font f) {
        font_ = f;
        invalidateIntrinsicContentSize();
    }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets e) {
        contentInsets_ = e;
        invalidateIntrinsicContentSize();
    }
    double imageTitlePadding() const { return padding_; }
    void setImageTitlePadding(double p) {
        padding_ = p;
        invalidateIntrinsicContentSize();
    }
    double symbolPointSize() const { return symbolSize_; }
    void setSymbolPointSize(double s) {
        symbolSize_ = s;
        invalidateIntrinsicContentSize();
    }
    bool adjustsImageWhenHighlighted() const { return adjustsImage_; }
    // Stores the flag without a redraw. A later highlight change repaints the button through
    // stateDidChange, and the new setting can count from then on.
    void setAdjustsImageWhenHighlighted(bool a) { adjustsImage_ = a; }

    Size intrinsicContentSize() const override;
    std::optional<double> firstBaselineFromTop() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }
    // Titles, colours and images depend on the state, so a change of state must repaint. It does
    // not invalidate the intrinsic size, so a longer title for one state does not by itself ask
    // for more room when that state begins.
    void stateDidChange() override { setNeedsDisplay(); }
    void didTap() override;

  private:
    // Shared by the five maps below, whatever their value type. The template is declared here
    // without a body, so code that instantiates it needs the definition in the same source file or
    // an explicit instantiation.
    template <class T> std::optional<T> lookup(const std::map<unsigned, T>& m, unsigned state) const;
    Size imageSize() const;
    AttributedString titleText() const;
    // Has no default value because both constructors set it: the frame constructor delegates to
    // the one that takes a type.
    Type type_;
    // The key is the whole state mask and not a single bit, so 5 (highlighted and selected) is a
    // different key from 1 and from 4.
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> colors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    std::map<unsigned, AttributedString> attributed_;
    Font font_ = Font::systemFont(17);
    EdgeInsets contentInsets_;
    double padding_ = 4;
    double symbolSize_ = 17;
    bool adjustsImage_ = true;
};

// The size is fixed at 51 by 31, so the tint setters need just a redraw. Leaving a tint at nullopt
// means that no colour was chosen, and drawing has to supply one.
class Switch : public Control {
  public:
    Switch();
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> c) {
        onTint_ = c;
        setNeedsDisplay();
    }
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c) {
        thumbTint_ = c;
        setNeedsDisplay();
    }
    Size intrinsicContentSize() const override { return {51, 31}; }
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    void didTap() override;
    bool isAccessibilityElement() const override { return true; }

  private:
    bool on_ = false;
    std::optional<Color> onTint_, thumbTint_;
};

// Declared ahead because the delegate's methods take a TextField reference and the field in turn
// holds a pointer to its delegate.
class TextField;

// The default answers permit everything and the notifications do nothing, so a delegate overrides
// just the methods it cares about.
class TextFieldDelegate {
  public:
    enum class Op {
        shouldBeginEditing,
        didBeginEditing,
        shouldEndEditing,
        didEndEditing,
        shouldChangeCharacters,
        shouldClear,
        shouldReturn,
        didChangeSelection
    };
    virtual ~TextFieldDelegate() = default;
    // Does not detect overrides: it answers false for each operation until a delegate overrides it
    // too. A delegate that implements a method and wants code that asks here to know must report
    // that operation itself.
    virtual bool respondsTo(Op) const { return false; }
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // range: bytes of the current text to replace.
    virtual bool shouldChangeCharacters(TextField&, graphics::TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual void textFieldDidChangeSelection(TextField&) {}
};

// The first value is called defaultType because default is a C++ keyword. ReturnKeyType uses
// defaultKey for the same reason.
enum class KeyboardType {
    defaultType,
    asciiCapable,
    numbersAndPunctuation,
    URL,
    numberPad,
    phonePad,
    emailAddress,
    decimalPad,
    webSearch
};
enum class ReturnKeyType { defaultKey, go, search, send, done, next };
enum class TextFieldViewMode { never, whileEditing, unlessEditing, always };

// There is no separate editing flag: the field is editing exactly while it is first responder.
// Text input arrives through the insertText and deleteBackward overrides, and because the
// insertion point is the end of the text, there is no cursor position to keep in step with text_.
class TextField : public Control {
  public:
    TextField();
    explicit TextField(Rect frame) : TextField() { setFrame(frame); }

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) {
        placeholder_ = std::move(p);
        setNeedsDisplay();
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
    // Like the return key and clear button setters below, this stores the value and requests no
    // redraw.
    void setKeyboardType(KeyboardType k) { keyboard_ = k; }
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType r) { returnKey_ = r; }
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode m) { clearMode_ = m; }
    bool isSecureTextEntry() const { return secure_; }
    // Masking affects what is drawn. text() still returns the typed characters, so callers must
    // not show or log that value on the assumption that it is masked.
    void setSecureTextEntry(bool s) {
        secure_ = s;
        setNeedsDisplay();
    }
    // A custom keyboard and an accessory bar shown while editing.
    std::shared_ptr<View> inputView() const { return inputView_; }
    // The field shares ownership of the view, so it stays alive while set here. Passing null drops
    // the custom keyboard.
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    std::shared_ptr<View> inputAccessoryView() const { return accessory_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { accessory_ = std::move(v); }
    // Held weakly, so the field does not keep its delegate alive and an owner that is also the
    // delegate forms no ownership cycle. Someone else must hold the delegate for as long as it is
    // to be consulted.
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }
    // Returns null once the delegate is gone or if none was set. Keep the returned pointer in a
    // local variable and test it: that also keeps the delegate alive during the call.
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return isFirstResponder(); }
    // Clears the text (the clear button), asking the delegate first.
    void clear();

    // A disabled field cannot take focus, so isEnabled also decides whether editing may start.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // Looks at the typed text, so a field that shows its placeholder counts as empty.
    bool hasText() const override { return !text_.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didTap() override;

    // The caret at the insertion point (the end of the text), in bounds; none unless editing.
    std::optional<Rect> caretRect() const;

    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;
    std::string accessibilityText() const override;
    bool isAccessibilityElement() const override { return true; }

  private:
    bool replace(graphics::TextRange range, const std::string& with);
    // The text as drawn: the typed text (masked when secure) or the placeholder.
    AttributedString shownText() const;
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

// The timer id doubles as the running flag, so starting and stopping must keep it in step with the
// real timer. A running timer must not outlast the view whose state it advances, and destruction
// is the last chance to end it.
class ActivityIndicatorView : public View {
  public:
    enum class Style { medium, large };
    explicit ActivityIndicatorView(Style style = Style::medium);
    ~ActivityIndicatorView() override;
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != 0; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);
    std::optional<Color> color() const { return color_; }
    void setColor(std::optional<Color> c) {
        color_ = c;
        setNeedsDisplay();
    }
    // Depends on the style alone, which has no setter, so the size stays the same for the life of
    // the view.
    Size intrinsicContentSize() const override {
        return style_ == Style::large ? Size{37, 37} : Size{20, 20};
    }
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    Style style_;
    bool hidesWhenStopped_ = true;
    std::optional<Color> color_;
    // Zero means no timer is running, and isAnimating relies on that. It must be set back to zero
    // when the timer ends, or the view would still report that it is animating.
    foundation::TimerId timer_ = 0;
    // Animation progress kept between draws, so that successive frames can differ.
    int phase_ = 0;
};

// The blur stand-in: a translucent fill over what is behind, with a content view on top.
class VisualEffectView : public View {
  public:
    enum class BlurStyle {
        regular,
        prominent,
        light,
        dark,
        extraLight,
        systemMaterial,
        systemThinMaterial,
        systemUltraThinMaterial,
        systemChromeMaterial
    };
    // Passing nullopt creates the view without a blur effect. Vibrancy has no setter and is fixed
    // here, while the effect can be replaced later through setEffect.
    explicit VisualEffectView(std::optional<BlurStyle> blur = BlurStyle::regular, bool vibrancy = false);
    std::optional<BlurStyle> effect() const { return effect_; }
    void setEffect(std::optional<BlurStyle> e);
    bool isVibrancy() const { return vibrancy_; }
    // Content belongs in this view and not directly in the effect view, so that it sits above the
    // fill. The returned pointer shares ownership.
    std::shared_ptr<View> contentView();
    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    std::optional<BlurStyle> effect_;
    bool vibrancy_;
    std::shared_ptr<View> content_;
};

// The system colours the controls use.
namespace systemColors {
Color blue();
// Colours that take a style can differ between interface styles, so a caller passes the current
// one and must ask again when it changes. blue, gray, green and red take no style.
Color label(UserInterfaceStyle style);
Color secondaryLabel(UserInterfaceStyle style);
Color systemBackground(UserInterfaceStyle style);
Color separator(UserInterfaceStyle style);
Color gray();
Color green();
Color red();
} // namespace systemColors

} // namespace ui
