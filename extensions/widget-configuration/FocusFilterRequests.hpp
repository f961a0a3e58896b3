#pragma once
// The configuration program's answers about the app's focus filter, for the widget host's Focus
// settings: the filter's settings from the app's own definitions, the currency entities its
// currency parameters offer, and changes stored in the file the app reads.
//   focus-filter show
//   focus-filter currencies [--search TEXT]      the suggestions, or the entities matching TEXT
//   focus-filter set [--themeMode RAW] [--fromCurrency CODE] [--toCurrency CODE]
//                                                an empty CODE unsets that currency
//   focus-filter clear
#include <string>
#include <vector>

#include "app/widget-shared/FocusFilterFile.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/widgets/FocusFilterSettings.hpp"

class FocusFilterRequests {
  public:
    explicit FocusFilterRequests(FocusFilterFile file = FocusFilterFile()) : file_(std::move(file)) {}

    // The reply to the arguments after "focus-filter": the protocol's JSON, or why not.
    foundation::Result<std::string, std::string> run(const std::vector<std::string>& arguments) const;

    // The settings that show `filter`, kept in `file`.
    static widgets::FocusFilterSettings settingsOf(const VarnelFocusFilter& filter,
                                                   const FocusFilterFile& file);

  private:
    foundation::Result<std::string, std::string> set(const std::vector<std::string>& options) const;

    FocusFilterFile file_;
};
