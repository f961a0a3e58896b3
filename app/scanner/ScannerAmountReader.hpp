#pragma once
// Reads amounts from recognised photo lines: the amounts of the candidate currencies, plain
// numbers, numbers read with the right separators, and the results ordered by confidence. Has no
// state; runs on any queue (the scanner calls it on the photo output's delivery queue).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/detector/DetectedCurrencyObject.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/vision/RecognizedText.hpp"
#include "platform/vision/RecognizedTextObservation.hpp"

class ScannerAmountReader {
  public:
    struct ParsedNumber {
        double number = 0;
        // The text after its separators were normalised ("1,234.50" → "1234.50").
        std::string text;
    };

    // What one recognition reads with.
    struct Settings {
        // The scanner's input currency: first candidate, and the currency plain numbers are read with.
        std::string fromCurrencyCode;
        // The scan region's locale; none in automatic mode.
        std::optional<foundation::Locale> fromCurrencyLocale;
        std::vector<std::string> favouriteCurrencies;
        bool isScanModeAuto = true;
    };

    // Every amount of the recognised lines, highest confidence first (a stable order: equal
    // confidences keep the order found).
    static std::vector<DetectedCurrencyObject>
    detectAmounts(const std::vector<vision::RecognizedTextObservation>& lines, const Settings& settings);

    // The amounts of one currency in one line, each reading of four or more characters over 99 read a
    // second time with a decimal point before its last two digits ($1299 → 1299, 12.99).
    static std::vector<DetectedCurrencyObject>
    findAmounts(std::string_view currencyCode, const vision::RecognizedText& line,
                const std::optional<foundation::Locale>& regionLocale);

    // The plain numbers of a line (after white space or at its start, not followed by "%").
    static std::vector<DetectedCurrencyObject> findPlainNumbers(const vision::RecognizedText& line,
                                                                std::string_view currencyCode);

    // Reads the text's last number: a "." or "," before exactly two final digits is its decimal
    // point, euro amounts group thousands with either, and otherwise the separators of the
    // currency's locale (EUR: "." and ",") decide. None when the text holds no number.
    static std::optional<ParsedNumber> parseNumber(std::string_view text, std::string_view currencyCode);

    // A number as the converter takes it: plain decimal text, never an exponent (1e21 →
    // "1000000000000000000000"), the shortest text that reads back as the same number.
    static std::string plainDecimalText(double number);

    // The first "en_" + region locale (ISO region order) whose currency is the code, else the
    // locale named by the code itself.
    static std::optional<foundation::Locale> localeForCurrency(std::string_view currencyCode);
};
