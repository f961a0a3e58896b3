#pragma once
// The converter's expressions: the keypad's notation rewritten for the expression engine, balanced
// and evaluated, and the display texts of expressions, results and currency amounts.
//
// The input text uses "." as its decimal point and the signs "÷", "−", "+", "×" and "%". Main
// thread only: every parse switches the shared operator set into percent mode.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/converter/MathManagerError.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Text.hpp"

class MathManager {
  public:
    MathManager() = delete;

    // The four binary operators as the input text stores them.
    static constexpr std::string_view divideSign = "\u00F7";
    static constexpr std::string_view minusSign = "\u2212";
    static constexpr std::string_view plusSign = "+";
    static constexpr std::string_view multiplySign = "\u00D7";

    // The sign the text ends with, empty when it ends with anything else.
    static std::string_view trailingOperatorSign(std::string_view text);

    // The value of the input text: a trailing operator is dropped, a missing ")" is added, and when
    // more are missing they are added once more. Throws MathManagerError for a text of "(" only
    // (or empty) and MathParserError for what the engine refuses; none when the brackets cannot
    // be balanced.
    static std::optional<double> evaluate(const std::string& text);

    // The decimal and grouping separators the user chose (the settings, else the current locale's).
    static std::pair<std::string, std::string> chosenSeparators();

    // The display text of the input: numbers grouped with the chosen separators (the settings),
    // typed fraction digits kept as typed, a squared exponent as "²", a trailing "." kept visible.
    static std::string formatExpression(const std::string& text);
    static std::string formatExpression(const std::string& text, const std::string& decimalSeparator,
                                        const std::string& groupingSeparator);

    // The expression line: operators and brackets spaced out, one colour for number characters and
    // another for the rest, "%" in its own font, aligned right.
    static graphics::AttributedString attributedExpression(const std::string& text,
                                                           const graphics::Font& font,
                                                           const graphics::Font& percentFont,
                                                           const graphics::Color& color,
                                                           const graphics::Color& numberColor);
    // The spaced text of attributedExpression without its attributes.
    static std::string spacedExpression(const std::string& text);

    // The value of an expression in the locale's decimal style (at most three decimals), in the
    // theme's text colour.
    static graphics::AttributedString formatResult(const graphics::Font& font, double value);
    static std::string resultString(double value);

    // A new formatter rounding half-even: currency style for the output currency setting without
    // forced decimals, else decimal style.
    static std::shared_ptr<foundation::NumberFormatter> numberFormatter(bool isCurrency);

    struct AmountOptions {
        bool showsSymbol = true;
        // No grouping and no symbol.
        bool plain = false;
        // None: the theme's offset for the device.
        std::optional<double> symbolBaselineOffset;
        bool unstyledSymbol = false;
        bool paddedSymbol = false;
    };
    // An amount with the catalog sign of `currencyCode`, styled with its own font and raised. The
    // formatter is the given one (it is not changed), else numberFormatter(showsSymbol).
    static graphics::AttributedString
    attributedAmount(const graphics::Font& font, const graphics::Font& symbolFont,
                     const graphics::Color& color, const AmountOptions& options, double value,
                     const std::string& currencyCode,
                     const std::shared_ptr<const foundation::NumberFormatter>& formatter = nullptr);
    // The text of attributedAmount.
    static std::string
    amountString(const AmountOptions& options, double value, const std::string& currencyCode,
                 const std::shared_ptr<const foundation::NumberFormatter>& formatter = nullptr);
};
