#pragma once
// The detector's test fixture: the fixture catalog as the shared one, the locale pinned to en_US
// and the console captured.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "packages/detector/tests/support/FixtureCatalog.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

class DetectorTest : public ::testing::Test {
  protected:
    std::shared_ptr<FixtureCatalog> catalog = std::make_shared<FixtureCatalog>();
    foundation::Shared<CurrencyDetectorCatalog>::Override installed{catalog};
    varnel_testing::PinnedLocale locale{"en_US"};
    varnel_testing::ConsoleCapture console;

    // A currency-style formatter for `code` in `locale`.
    static foundation::NumberFormatter currencyFormatter(const std::string& code, const std::string& locale);
    // The target formatter the page conversions make: currency style, the code, the symbol spaced.
    static foundation::NumberFormatter targetFormatter(const std::string& code, const std::string& locale,
                                                       const std::string& symbol);
};
