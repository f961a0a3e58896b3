#pragma once
// The denomination table without views: the amounts listed (the input currency's frequent bank
// notes, else the user's list), the caption, and each row's two texts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/rates/KTCurrency.hpp"

class KTForex;
class KTCurrencyManager;

class Denominations {
  public:
    struct Row {
        std::string left;
        std::string right;
    };

    // Over a catalog and a rate service that outlive the table (the shared ones in the app).
    Denominations(const KTCurrencyManager& catalog, std::shared_ptr<KTForex> forex);

    // Reads both codes from the settings and rebuilds the list and caption (reloadDenominations
    // without the table).
    void reload();

    const std::shared_ptr<KTForex>& forex() const { return forex_; }
    // "Just now" or how long ago the rates were downloaded; empty without rates or a date.
    std::string ageText() const;

    const std::string& inputCurrencyCode() const { return inputCurrencyCode_; }
    const std::string& outputCurrencyCode() const { return outputCurrencyCode_; }
    const KTCurrency& inputCurrencyObject() const { return inputCurrencyObject_; }
    const KTCurrency& outputCurrencyObject() const { return outputCurrencyObject_; }
    const std::vector<std::string>& notesDataArray() const { return notesDataArray_; }
    // "Frequently Used Bank Notes" (localised) for the notes of the currency, empty for the user's list.
    const std::string& caption() const { return caption_; }

    // Both texts of a row: the amount in the input currency and its value in the output currency
    // ("N/A" without a rate); an entry that is no number shows as written, with "N/A".
    Row row(std::size_t index) const;

    // The first number in the text: digits, with dots and commas only between digits.
    static std::optional<std::string> firstNumber(const std::string& text);
    // The numbers of the entries as decimal texts, entries without one left out. A comma before
    // exactly three digits groups thousands ("¥1,000" → "1000"); another comma is a decimal point.
    static std::vector<std::string> bankNoteValues(const std::vector<std::string>& entries);
    // The whole text as a number with "." as the decimal point.
    static std::optional<double> amount(const std::string& text);

  private:
    const KTCurrencyManager& catalog_;
    std::shared_ptr<KTForex> forex_;
    std::string inputCurrencyCode_;
    std::string outputCurrencyCode_;
    KTCurrency inputCurrencyObject_;
    KTCurrency outputCurrencyObject_;
    std::vector<std::string> notesDataArray_;
    std::string caption_;
};
