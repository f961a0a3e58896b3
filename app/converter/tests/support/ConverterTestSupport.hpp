/*
 * Gives model tests a ConverterModel that can be driven without a screen. SetUp stores the
 * currency pair, writes a cache file of rates, then creates the rate service and the model on top
 * of it. A test types keys, calls settle() when downloads are involved, and reads the outcome from
 * the model, the recorder or the clipboard.
 */
#pragma once
// A converter model over a private home, virtual time, fresh settings, a rate service whose cache
// holds known rates (downloads answered from a table), a clipboard and a recording delegate.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/converter/ConverterModel.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/tests/support/ForexTestSupport.hpp"
#include "platform/foundation/UndoManager.hpp"
#include "platform/testing/Testing.hpp"

namespace converter_testing {

// Tests read and write `text` directly; nullopt stands for a clipboard without text.
class FakeClipboard final : public ConverterClipboard {
  public:
    std::optional<std::string> text;
    std::optional<std::string> string() const override { return text; }
    void setString(std::optional<std::string> s) override { text = std::move(s); }
};

// Everything the model reports, in order.
class Recorder final : public ConverterModelDelegate {
  public:
    // The answer comes from the set worked out for this class, so it follows the callbacks
    // Recorder implements.
    bool respondsTo(Op op) const override { return answeredBy<Recorder>().contains(op); }

    void converterInputChanged(const ConverterInputDisplay& display) override { inputs.push_back(display); }
    // An absent result is recorded too, so a test can tell "the result was cleared" from "nothing
    // was reported".
    void converterResultChanged(const std::optional<ConverterResult>& result) override {
        results.push_back(result);
    }
    void converterCurrenciesChanged(const ConverterCurrencyChange& change) override {
        changes.push_back(change);
    }
    void converterPlayFeedback(int kind) override { feedback.push_back(kind); }
    void converterShake(ShakeTarget target) override { shakes.push_back(target); }
    void converterShowNotice(const ConverterNotice& notice) override { notices.push_back(notice); }
    void converterRefreshTheme() override { ++themeRefreshes; }
    void converterArrangeKeys() override { ++keyArrangements; }

    // Assigning a fresh Recorder resets the lists and both counters at once, while the object
    // stays the same one the model has as its delegate.
    void clear() { *this = Recorder(); }

    std::vector<ConverterInputDisplay> inputs;
    std::vector<std::optional<ConverterResult>> results;
    std::vector<ConverterCurrencyChange> changes;
    std::vector<int> feedback;
    std::vector<ShakeTarget> shakes;
    std::vector<ConverterNotice> notices;
    int themeRefreshes = 0;
    int keyArrangements = 0;
};

// Members are built in the order written and destroyed in reverse, so the order matters: the
// private home comes first and outlives the rest, and each service follows the parts it is made
// from.
class ConverterTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::optional<varnel_testing::PinnedLocale> locale{std::in_place, "en_US"};
    varnel_testing::ConsoleCapture console;
    std::shared_ptr<UserDefaultsManager> settings =
        UserDefaultsManager::makeFresh(SettingsEnvironment{[] { return false; }, [] { return true; }});
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};

    std::shared_ptr<rates_testing::FakeTransport> transport =
        std::make_shared<rates_testing::FakeTransport>();
    std::shared_ptr<foundation::URLSession> session =
        std::make_shared<foundation::URLSession>(foundation::URLSessionConfiguration{}, transport);
    std::shared_ptr<network::ManualPathMonitor> monitor = std::make_shared<network::ManualPathMonitor>();
    // Built from the session and monitor declared above, so it has to stay below them.
    KTForexServices services{session, monitor,
                             std::make_shared<const KTRateServiceSettings>(rates_testing::fakeSettings()),
                             [] { return std::optional<std::filesystem::path>(); }};

    std::shared_ptr<KTForex> forex;
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<foundation::UndoManager> undo = std::make_shared<foundation::UndoManager>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<ConverterModel> model;

    // This body runs before any member is destroyed, so downloads still under way finish while the
    // transport and home they use exist.
    ~ConverterTest() override { session->waitUntilIdle(10); }

    // USD to EUR at 0.9 (GBP 0.8 per dollar), downloaded now; the input "0".
    void SetUp() override {
        UserDefaultsManager::setInputCurrencyCode("USD");
        UserDefaultsManager::setOutputCurrencyCode("EUR");
        // The file must be on disk before KTForex::init on the next line, so that the service
        // starts with these rates.
        cacheRates({{"EUR", 0.9}, {"GBP", 0.8}}, 0);
        forex = KTForex::init(services);
        makeModel();
    }

    // A test may call this again for a new model over the same rates, undo manager and clipboard.
    // The delegate is set before the first update, and what that update reports is then dropped,
    // so tests start with an empty recorder.
    void makeModel() {
        model = ConverterModel::make({forex, undo, clipboard, nullptr});
        model->setDelegate(recorder);
        model->updateCurrencies(false);
        recorder->clear();
    }

    // A cache record of the rates, downloaded `age` seconds ago (none: without a date).
    void cacheRates(const std::map<std::string, double>& rates, std::optional<double> age) {
        KTLatestExchangeData data;
        // All rates are per dollar, so 0.9 and 0.8 make one GBP worth 0.9 / 0.8 = 1.125 EUR.
        data.base = "USD";
        data.rates = rates;
        // The age is subtracted from the current time: 3600 gives a download one hour ago.
        if (age) data.downloadedOn = foundation::Date::now().addingTimeInterval(-*age);
        // A fresh home has no cache directory yet. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(foundation::paths::ensureDirectory(KTForex::cacheDirectory()));
        ASSERT_TRUE(
            foundation::files::writeAtomically(KTForex::cacheDirectory() / "latest.plist", data.encode())
                .isSuccess());
    }

    // Types the keys one by one: digits, ".", "+", "−", "×", "÷" and "%".
    void type(const std::string& keys) {
        for (std::size_t i = 0; i < keys.size();) {
            // Where char is signed, a byte such as 0xE2 would be negative and pass for ASCII,
            // hence the cast.
            const unsigned char c = static_cast<unsigned char>(keys[i]);
            // The first byte of a UTF-8 character tells its length: digits take one byte, "×" and
            // "÷" two, "−" three. In "5−3" the steps start at bytes 0, 1 and 4. None of the keys
            // needs four.
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
            const std::string key = keys.substr(i, n);
            i += n;
            // Whatever is not a point, percent sign or digit goes to the operator handler
            // unchanged, so a minus must be typed as "−" and not as a hyphen.
            if (key == ".")
                model->kbDecimalBtnTappedWithValueString(".");
            else if (key == "%")
                model->kbPercentageTappedWithValueString("%");
            else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
                model->kbNumberBtnTappedWithValueString(key);
            else
                model->kbOperatorTappedWithValueString(key);
        }
    }

    // Lets downloads finish and their completions run on the main loop.
    void settle() {
        // The order counts: completions reach the main loop only once the downloads are done, so
        // running the loop first would miss them.
        ASSERT_TRUE(session->waitUntilIdle(10));
        foundation::RunLoop::main().runUntilIdle();
    }

    const ConverterResult& shownResult() const {
        EXPECT_TRUE(model->result());
        // Without a result the failure is noted and the test goes on with a blank one. It is
        // static because the method returns a reference, which must outlive the call.
        static const ConverterResult none;
        return model->result() ? *model->result() : none;
    }
};

} // namespace converter_testing
