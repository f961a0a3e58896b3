#pragma once
// How a text field asks for input: the keyboard, its return key and when the clear button shows.
namespace ui {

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

} // namespace ui
