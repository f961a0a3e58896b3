#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/detector/tests/support/DetectorTest.hpp"

// Pages and texts come from anywhere: whatever they hold, every operation answers in bounded
// time and never crashes. The time is the processor time the call spends, so a busy machine
// running other tests beside it does not count against it.
namespace {

constexpr auto kBound = std::chrono::seconds(2);

// The calling thread's processor time.
struct Clock {
    static std::chrono::nanoseconds now() {
        timespec spent{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
    }
};

class HostileInput : public DetectorTest {
  protected:
    HostileInput() { catalog->setRate("USD", "EUR", 2); }

    KTCurrencyDetector::HTMLResult convertMarkup(const std::string& markup, const std::string& from = "USD",
                                                 const std::string& locale = "en_US") {
        std::optional<KTCurrencyDetector::HTMLResult> result;
        const auto start = Clock::now();
        KTCurrencyDetector::convertCurrenciesInHTML(
            markup, from, foundation::Locale(locale), "EUR", foundation::Locale("en_US"), false, true, false,
            std::nullopt, [&](KTCurrencyDetector::HTMLResult r) { result = std::move(r); });
        EXPECT_LT(Clock::now() - start, kBound);
        return result.value_or(
            KTCurrencyDetector::HTMLResult::failure(KTCurrencyDetectorError::custom("none")));
    }

    std::vector<DetectedCurrencyObject> detect(const std::string& text) {
        auto formatter = currencyFormatter("USD", "en_US");
        const auto start = Clock::now();
        auto records = KTCurrencyDetector::detectCurrencyFromText(text, formatter, false);
        auto numbers = KTCurrencyDetector::detectNumberDataFromText(text, formatter, false);
        EXPECT_LT(Clock::now() - start, kBound);
        records.insert(records.end(), numbers.begin(), numbers.end());
        return records;
    }

    static std::string repeated(const std::string& piece, std::size_t bytes) {
        std::string text;
        text.reserve(bytes + piece.size());
        while (text.size() < bytes)
            text += piece;
        return text;
    }
};

} // namespace

TEST_F(HostileInput, DeeplyNestedTags) {
    const std::string page = repeated("<div><span>", 2'500'000) + "$" + repeated("</span></div>", 2'500'000);
    EXPECT_TRUE(convertMarkup(page).isFailure());
    detect(page);
}

TEST_F(HostileInput, LongRunsOfDigitsAndSeparators) {
    const std::string run = repeated("1,2.3", 1'000'000);
    EXPECT_TRUE(convertMarkup("<p>" + run + "</p>").isFailure());
    detect(run);
    detect("$" + run);
    // The whole run reads as one amount before the symbol; it is no number, so nothing converts.
    EXPECT_TRUE(convertMarkup("<p>" + run + " $12.99 </p>").isFailure());
    // Euros in German also try the forms with the symbol behind closing tags.
    EXPECT_TRUE(convertMarkup("<p>" + run + "</p>", "EUR", "de_DE").isFailure());
}

TEST_F(HostileInput, UnclosedCommentsAndTags) {
    convertMarkup(repeated("$<!--1", 200'000));
    convertMarkup(repeated("$<!--a-->", 200'000) + "x");
    convertMarkup(repeated("$ <a 1", 200'000));
    detect(repeated("$ (", 200'000));
}

TEST_F(HostileInput, OversizedInputIsNotSearched) {
    const std::string page = repeated("<p>$1</p>", KTCurrencyDetector::kMaximumInputBytes + 1);
    EXPECT_EQ(convertMarkup(page).error(), KTCurrencyDetectorError::nothingFound(""));
    EXPECT_TRUE(detect(page).empty());
}
