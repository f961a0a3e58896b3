#pragma once
// What the converter's input row shows after an evaluation of the input text.
#include <optional>
#include <string>

struct ConverterInputDisplay {
    // The input text itself ("0" for an empty input).
    std::string text;
    // The text holds an operator or "%": the expression line shows and the equal key is no
    // bookmark key.
    bool isExpression = false;
    // The expression line (grouped numbers, the chosen separators).
    std::string expressionText;
    // The large input line: the formatted number, or the value of the expression. It keeps its
    // last text when the input cannot be evaluated; empty for arguments a function cannot take.
    std::string inputText;
    // The value of the input when it evaluated, else the number the text starts with.
    double value = 0;
    // The text evaluated (value is its result, not only the number it starts with).
    bool evaluated = false;
};
