#pragma once
// The converter that a scanner hands its amount to. The opener of the scanner supplies it; a
// scanner without one (nothing to hand to) leaves the amount where it is and stays open.
#include <string>

class ScannerConverterTarget {
  public:
    virtual ~ScannerConverterTarget() = default;
    // The input currency setting changed: refresh and reload the currencies (not animated).
    virtual void inputCurrencyChanged() = 0;
    // Puts the text into the converter's input, evaluated as if typed.
    virtual void setInputNumberString(const std::string& text) = 0;
};
