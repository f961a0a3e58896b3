/*
 * Lets an owner allow, refuse or follow the editing of a text field. The field checks respondsTo
 * before each call it makes, and that answers false here, so an override takes effect only if the
 * class also reports it. The should-calls come before the change they concern and the did-calls
 * after it. Text set by the program through setText or wipeText is not put to the delegate.
 */
#pragma once
// What a text field asks and tells its delegate while it is edited.
#include <string>

#include "platform/foundation/OpSet.hpp"
#include "platform/graphics/Text.hpp"

namespace ui {

class TextField;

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
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        // Most operation names drop the textField prefix of their method, so each pair has to be
        // matched by hand.
        return foundation::OpSet<Op>{}
            .with(Op::shouldBeginEditing,
                  FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldShouldBeginEditing))
            .with(Op::didBeginEditing, FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldDidBeginEditing))
            .with(Op::shouldEndEditing, FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldShouldEndEditing))
            .with(Op::didEndEditing, FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldDidEndEditing))
            .with(Op::shouldChangeCharacters,
                  FOUNDATION_OVERRIDES(D, TextFieldDelegate, shouldChangeCharacters))
            .with(Op::shouldClear, FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldShouldClear))
            .with(Op::shouldReturn, FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldShouldReturn))
            .with(Op::didChangeSelection,
                  FOUNDATION_OVERRIDES(D, TextFieldDelegate, textFieldDidChangeSelection));
    }
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    // Called once focus is gone, before the editingDidEnd actions.
    virtual void textFieldDidEndEditing(TextField&) {}
    // range: bytes of the current text to replace.
    virtual bool shouldChangeCharacters(TextField&, graphics::TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // Reporting this operation changes what Return does even if the default stays: the field then
    // calls the delegate instead of sending editingDidEndOnExit.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual void textFieldDidChangeSelection(TextField&) {}
};

} // namespace ui
