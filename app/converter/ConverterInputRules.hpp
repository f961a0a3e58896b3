#pragma once
// The rules by which keys edit the converter's input text, so that it keeps the shape the
// evaluator expects: numbers of at most 15 characters with one decimal point, one operator between
// numbers, "%" only after a number. "0" stands for an empty input. Each rule only decides; the
// converter applies the decision (undo entry, new text, feedback).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The panel's two lines that a refused key shakes.
enum class ShakeTarget { inputLabel, inputExpressionLabel };

struct InputEdit {
    // The new text when the key is accepted (possibly the same text); none when refused.
    std::optional<std::string> text;
    // The lines that shake for a refusal, in order.
    std::vector<ShakeTarget> shakes;

    bool accepted() const { return text.has_value(); }
    static InputEdit accept(std::string text) { return InputEdit{std::move(text), {}}; }
    static InputEdit refuse(std::vector<ShakeTarget> shakes) {
        return InputEdit{std::nullopt, std::move(shakes)};
    }
};

class ConverterInputRules {
  public:
    ConverterInputRules() = delete;

    // A number grows to this many characters (digits and its ".") at most.
    static constexpr std::size_t maximumNumberLength = 15;
    // Text set from outside the keypad (paste, links, hand-off, saved input) is refused beyond this
    // many characters or this depth of brackets, so that evaluating it stays cheap and within what
    // the expression engine accepts.
    static constexpr std::size_t maximumOutsideLength = 256;
    static constexpr std::size_t maximumBracketDepth = 64;

    static bool isOperatorSign(std::string_view sign);
    static bool endsWithOperatorSign(std::string_view text);

    static InputEdit digit(const std::string& text, std::string_view digit);
    static InputEdit decimalPoint(const std::string& text);
    static InputEdit operatorSign(const std::string& text, std::string_view sign);
    static InputEdit percent(const std::string& text);
    // Appended after a trailing operator or "(", else in place of the input.
    static std::string insertNumber(const std::string& text, const std::string& number);
    // The input without its last character; "0" when nothing is left. None for "0" and the empty text.
    static std::optional<std::string> backspace(const std::string& text);

    // Whether text from outside the keypad may become the input.
    static bool acceptsOutsideText(std::string_view text);
    // Only what the keypad can type: digits, ".", "%", brackets, the four operator signs and the
    // subscript minus, within the length and depth caps.
    static bool isKeypadText(std::string_view text);
};
