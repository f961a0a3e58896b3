// The keypad's hardware key commands on the converter screen: each command sends the keypad
// message it stands for, as the key on screen would.
#include "app/converter/ConverterVC.hpp"
#include "app/converter/KeypadKeyCommands.hpp"

// Offers the keypad's keys to a hardware keyboard. Each entry of the shared command table becomes
// a key command whose handler looks the pressed key up in the same table and passes the result to
// performKeypadMessage, which calls the matching keypad handler. The pencil's test command is
// added last and does not take that route. The handlers hold the converter weakly, so a command
// list kept elsewhere does not keep the screen alive.
std::vector<ui::KeyCommand> ConverterVC::keyCommands() const {
    std::weak_ptr<ConverterVC> weak =
        std::static_pointer_cast<ConverterVC>(std::const_pointer_cast<ui::Responder>(shared_from_this()));
    std::vector<ui::KeyCommand> out;
    for (const auto& command : KeypadKeyCommands::keyCommands()) {
        auto key = ui::KeyCommand::make(
            command.input, command.modifiers,
            [weak](const ui::KeyCommand& pressed) {
                auto self = weak.lock();
                if (!self) return;
                // The message is looked up from the key and modifiers at the time of the press, so
                // one handler body serves the whole table. A combination without a message does
                // nothing.
                auto message = KeypadKeyCommands::message(pressed.input, pressed.modifierFlags);
                if (message) self->performKeypadMessage(message->message, message->value);
            },
            command.title);
        key.discoverabilityTitle = command.discoverabilityTitle;
        out.push_back(std::move(key));
    }
    out.push_back(pencilKeyCommand());
    return out;
}

// Only the number, decimal, operator and percentage messages use the value; for the others it is
// ignored. There is no default branch, so a message added to the enum does nothing until it gets a
// case here.
void ConverterVC::performKeypadMessage(KeypadMessage message, const std::string& value) {
    switch (message) {
    case KeypadMessage::kbNumberBtnTapped:
        kbNumberBtnTappedWithValueString(value);
        break;
    case KeypadMessage::kbDecimalBtnTapped:
        kbDecimalBtnTappedWithValueString(value);
        break;
    case KeypadMessage::kbOperatorTapped:
        kbOperatorTappedWithValueString(value);
        break;
    case KeypadMessage::kbPercentageTapped:
        kbPercentageTappedWithValueString(value);
        break;
    case KeypadMessage::kbOpenBracketTapped:
    case KeypadMessage::kbCloseBracketTapped:
        // The keypad has no bracket keys of its own yet.
        break;
    case KeypadMessage::kbAllClear:
        kbAllClear();
        break;
    case KeypadMessage::kbBackspaceTapped:
        kbBackspaceTapped();
        break;
    case KeypadMessage::kbBookmark:
        kbBookmark();
        break;
    case KeypadMessage::kbBookmarkWithTitle:
        kbBookmarkWithTitle();
        break;
    case KeypadMessage::kbUndo:
        kbUndo();
        break;
    case KeypadMessage::kbRedo:
        kbRedo();
        break;
    case KeypadMessage::kbCopy:
        kbCopy();
        break;
    case KeypadMessage::kbPasteWithDisableHaptic:
        kbPasteWithDisableHaptic(false);
        break;
    case KeypadMessage::kbSettingsBtnTapped:
        // A key press has no tapped view, so the settings button stands in as the sender from
        // which the screen is presented.
        kbSettingsBtnTappedWithSender(keyboardView_->a_settingsBtn());
        break;
    }
}
