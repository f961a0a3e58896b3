#pragma once
// What the screen that opens the list answers: a conversion to show (the input currency code, the
// output currency code and the input value).
#include <string>

class BookmarksVCDelegate {
  public:
    virtual ~BookmarksVCDelegate() = default;
    virtual void bookmarksVCDidSelectConversion(const std::string& inputCurrencyCode,
                                                const std::string& outputCurrencyCode, double inputValue) = 0;
};
