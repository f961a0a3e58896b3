#pragma once
// The converter without its views: the input text and its evaluation, the shown currency pair and
// its conversion, the undo entries of every edit, the editing commands, the notices and the rate
// refresh. The converter screen forwards the keypad's and the panel's events here and shows what
// the model reports to its delegate.
//
// Main thread only. Every edit applies at once (the next key always sees the text the previous one
// left); rate downloads complete on the rate service's worker and are handed to the main run loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/converter/ConverterClipboard.hpp"
#include "app/converter/ConverterInputDisplay.hpp"
#include "app/converter/ConverterModelDelegate.hpp"
#include "app/converter/ConverterNotice.hpp"
#include "app/converter/ConverterResult.hpp"
#include "app/converter/RateRefresher.hpp"
#include "packages/rates/KTCurrency.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/UndoManager.hpp"

class KTForex;

class ConverterModel : public std::enable_shared_from_this<ConverterModel> {
  public:
    struct Services {
        // None: the currency catalog's rate service.
        std::shared_ptr<KTForex> forex;
        // None: edits leave no undo entries.
        std::shared_ptr<foundation::UndoManager> undoManager;
        // None: copy and paste find an empty pasteboard.
        std::shared_ptr<ConverterClipboard> clipboard;
        // None: the widget reload stamp of the app group.
        std::function<void()> reloadAllTimelines;
    };

    // Reads the pair and the starting input from the settings and observes the notifications
    // "useConversionNotification" and "updateDownloadFreqNotification". Nothing is evaluated yet.
    static std::shared_ptr<ConverterModel> make(Services services = {});
    ~ConverterModel();
    ConverterModel(const ConverterModel&) = delete;
    ConverterModel& operator=(const ConverterModel&) = delete;

    void setDelegate(std::weak_ptr<ConverterModelDelegate> delegate) { delegate_ = std::move(delegate); }
    // The services in use, the defaults filled in.
    const Services& services() const { return services_; }

    // MARK: state
    const std::string& inputNumberString() const { return text_; }
    // Every change of the input text; the text is evaluated and converted at once.
    void setInputNumberString(const std::string& text);
    // Text from outside the keypad (links, hand-off, saved conversions): refused (false) when it is
    // longer or nested deeper than the input may be.
    bool setInputFromOutside(const std::string& text);
    const ConverterInputDisplay& inputDisplay() const { return display_; }
    const std::optional<ConverterResult>& result() const { return result_; }
    const std::string& currentInputCurrencyCode() const { return inputCode_; }
    const std::string& currentOutputCurrencyCode() const { return outputCode_; }
    const std::optional<KTCurrency>& inputCurrencyObject() const { return inputCurrency_; }
    const std::optional<KTCurrency>& outputCurrencyObject() const { return outputCurrency_; }
    const std::shared_ptr<foundation::UndoManager>& undoManager() const { return services_.undoManager; }
    RateRefresher& rateRefresher() { return *refresher_; }

    // MARK: evaluation and conversion
    // Evaluates the input text: the input row, then the conversion.
    void updateInput();
    void cvUpdateCalculationWithInputNumber(double value);
    // Converts again when the rate service holds other rates than the shown amount was made with.
    void ratesChanged();

    // MARK: currencies
    // Reads the pair from the settings and recalculates.
    void updateCurrencies(bool animated);
    void loadCurrencyObjects();

    // MARK: input rules
    void kbNumberBtnTappedWithValueString(const std::string& digit);
    void kbDecimalBtnTappedWithValueString(const std::string& point);
    void kbOperatorTappedWithValueString(const std::string& sign);
    void kbPercentageTappedWithValueString(const std::string& percent);
    // After a trailing operator or "(", else in place of the input; one undo entry, no feedback.
    void insertNumber(const std::string& number);

    // MARK: commands
    void kbBackspaceTapped();
    void kbAllClear();
    void kbACBtnTapped();
    void kbSwapBtnTapped();
    void kbUndo();
    void kbRedo();
    void handleLeftSwipe();
    void handleRightSwipe();
    void kbCopy();
    void kbPasteWithDisableHaptic(bool disableHaptic);
    void kbAddTransactionfee();
    void kbSubTransactionfee();
    void kbToggleCurrencyRounding();
    void kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>& codes);
    void kbCustomRateWithCurrencyArray(const std::vector<std::string>& codes, double rate);
    // The close button of the custom-rate row.
    void customRateBtnTapped();

    // MARK: notices
    void showNotice(const std::string& text, bool isError);
    // The newest notice until it has faded out.
    std::optional<ConverterNotice> visibleNotice() const;
    // 1 while fully visible, then down to 0 over the fade.
    double noticeAlpha() const;

    // MARK: rates and notifications
    void checkExchangeData();
    // The saved conversion to show: "inputCurrencyCode", "outputCurrencyCode" (strings) and
    // "inputNumber" (a number); anything else is ignored.
    void useConversion(const foundation::PropertyDictionary& userInfo);

  private:
    struct Token {};

  public:
    ConverterModel(Token, Services services);

  private:
    void readPair();
    void registerUndo(const std::string& previous);
    void restoreInput(const std::string& text);
    void applyEdit(const InputEdit& edit);
    void accept(const std::string& text, int feedback);
    void undoBySwipe(bool redo);
    void pokeTheme();
    void setTransactionFee(bool on);
    void play(int kind);
    void shake(ShakeTarget target);
    void reportInput();

    template <class F> void send(ConverterModelDelegate::Op op, F&& f) {
        if (auto d = delegate_.lock(); d && d->respondsTo(op)) f(*d);
    }

    Services services_;
    std::weak_ptr<ConverterModelDelegate> delegate_;
    std::shared_ptr<RateRefresher> refresher_;
    std::vector<foundation::ObservationToken> observations_;

    std::string text_ = "0";
    ConverterInputDisplay display_;
    std::optional<ConverterResult> result_;
    // The rates of the last conversion (null: there were none).
    std::shared_ptr<const KTLatestExchangeData> ratesUsed_;
    std::string inputCode_;
    std::string outputCode_;
    std::optional<KTCurrency> inputCurrency_;
    std::optional<KTCurrency> outputCurrency_;
    std::optional<ConverterNotice> notice_;
    foundation::Date noticeShownAt_;
};
