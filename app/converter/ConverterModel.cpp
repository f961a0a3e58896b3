/*
 * Turns key presses, pasted numbers and notifications into one input text, evaluates it and
 * converts the value between two currencies. Keypad edits are judged by ConverterInputRules and go
 * through accept, which records an undo entry before the text changes, and on to updateInput. That
 * evaluates the text, reports the input row to the delegate and hands a finished value to the
 * conversion, which reports the result. Currency commands store their change in the settings
 * first, then call updateCurrencies, which reads the pair back and evaluates the same text again.
 */
#include "app/converter/ConverterModel.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "app/converter/CurrencyConversion.hpp"
#include "app/converter/MathManager.hpp"
#include "app/converter/PastedNumber.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/widgets/WidgetCenter.hpp"

namespace {

// Feedback kinds the converter plays.
constexpr int kFeedbackToggle = 0;
constexpr int kFeedbackKey = 1;
constexpr int kFeedbackRefused = 3;
constexpr int kFeedbackBackspace = 4;
constexpr int kFeedbackAllClear = 5;
constexpr int kFeedbackSwap = 10;
constexpr int kFeedbackNotice = 14;

// A lone percentage such as "12%" counts as an expression, and so does a number that opens with
// the minus sign. Brackets alone do not.
bool isExpression(const std::string& text) {
    static constexpr std::array<std::string_view, 5> kSigns = {MathManager::divideSign,
                                                               MathManager::minusSign, MathManager::plusSign,
                                                               MathManager::multiplySign, "%"};
    for (std::string_view sign : kSigns)
        if (text.find(sign) != std::string::npos) return true;
    return false;
}

// The number the text starts with, 0 when it starts with anything else.
double leadingValue(const std::string& text) {
    // strtod stops at the first character it cannot read, so "12%" gives 12 and "(5" gives 0.
    return std::strtod(text.c_str(), nullptr);
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string uppercased(std::string code) {
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

// The shortest text that reads back as the same number, in plain notation with "." (a six-digit
// "%g" would turn 1234567.89 into 1.23457e+06, which is not the saved amount); a negative number
// takes the keypad's minus. None when the text would be too long for the input.
std::optional<std::string> plainDecimal(double value) {
    // Large enough for any finite double in fixed notation: the largest has 309 digits, and the
    // smallest need fewer than 350 characters. The real limit is the keypad check below, which
    // turns down 1e300 with its 301 digits.
    char buffer[512];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::fixed);
    if (error != std::errc()) return std::nullopt;
    std::string text(buffer, end);
    // The digits were made from the absolute value, so the sign is added here. Negative zero is
    // left as plain "0".
    if (std::signbit(value) && value != 0) text = std::string(MathManager::minusSign) + text;
    if (!ConverterInputRules::isKeypadText(text)) return std::nullopt;
    return text;
}

// A code counts as known when the currency found for it carries exactly that code, so a substitute
// returned for an unknown code does not pass. The comparison is case-sensitive.
bool isCatalogCode(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code).code == code;
}

} // namespace

std::shared_ptr<ConverterModel> ConverterModel::make(Services services) {
    auto model = std::make_shared<ConverterModel>(Token{}, std::move(services));
    // The callbacks hold the model weakly. The model owns the refresher, so a strong pointer in
    // its callbacks would form a cycle and neither would ever be freed. The wiring happens here,
    // not in the constructor, because a weak pointer needs the finished shared_ptr.
    std::weak_ptr<ConverterModel> weak = model;
    model->refresher_ = RateRefresher::make(model->services_.forex, RateRefresher::Callbacks{
                                                                        [weak] {
                                                                            if (auto self = weak.lock())
                                                                                self->updateInput();
                                                                        },
                                                                        model->services_.reloadAllTimelines,
                                                                        nullptr,
                                                                    });
    auto& center = foundation::NotificationCenter::defaultCenter();
    model->observations_.push_back(
        center.addObserver("useConversionNotification", nullptr, [weak](const foundation::Notification& n) {
            auto self = weak.lock();
            if (self && n.userInfo) self->useConversion(*n.userInfo);
        }));
    // Rates that arrive on their own (the backup after a failed first download, a load) convert at
    // once. Posted where they changed, often the download's worker.
    model->observations_.push_back(center.addObserver(KTForex::latestExchangeDataChangedNotification, nullptr,
                                                      [weak](const foundation::Notification&) {
                                                          // The weak pointer is locked only after the hop to
                                                          // the main loop. The posting worker therefore never
                                                          // holds a strong reference, and can neither touch
                                                          // the model's state nor be the one that destroys it.
                                                          foundation::dispatchMain([weak] {
                                                              if (auto self = weak.lock())
                                                                  self->ratesChanged();
                                                          });
                                                      }));
    model->observations_.push_back(center.addObserver("updateDownloadFreqNotification", nullptr,
                                                      [weak](const foundation::Notification&) {
                                                          if (auto self = weak.lock())
                                                              self->checkExchangeData();
                                                      }));
    return model;
}

// Public so that make_shared can reach it, with a private Token type to steer callers to make. A
// model built without make has no refresher, which checkExchangeData dereferences unchecked.
ConverterModel::ConverterModel(Token, Services services) : services_(std::move(services)) {
    // Filled in before anything else because ratesChanged and the conversion use the rate service
    // without a null check.
    if (!services_.forex) services_.forex = KTCurrencyManager::shared().forex();
    if (!services_.reloadAllTimelines)
        services_.reloadAllTimelines = [] { widgets::WidgetCenter::shared().reloadAllTimelines(); };
    inputCode_ = UserDefaultsManager::inputCurrencyCode();
    outputCode_ = UserDefaultsManager::outputCurrencyCode();
    // The saved input came from an earlier run, so it is judged like any text from outside.
    const std::string saved = UserDefaultsManager::startingInputValue();
    text_ = ConverterInputRules::acceptsOutsideText(saved) ? saved : "0";
    // Only the text is filled in. The other display fields and the result keep their initial
    // values until the first updateInput.
    display_.text = text_;
}

ConverterModel::~ConverterModel() = default;

// MARK: - input text

void ConverterModel::setInputNumberString(const std::string& text) {
    // No rule is applied here: whoever calls this has already judged the text, and whoever wants
    // an undo entry has already registered it.
    text_ = text;
    updateInput();
}

bool ConverterModel::setInputFromOutside(const std::string& text) {
    // Refused text changes nothing: input, display and result all stay as they were.
    if (!ConverterInputRules::acceptsOutsideText(text)) return false;
    setInputNumberString(text);
    return true;
}

void ConverterModel::reportInput() {
    send(ConverterModelDelegate::Op::inputChanged,
         [&](ConverterModelDelegate& d) { d.converterInputChanged(display_); });
}

// The display is first filled with provisional values, then evaluation ends in one of three ways.
// A value is shown, converted and saved. A whole text without a value, such as "9÷0", leaves value
// 9 from the leading digits, evaluated false, an empty inputText and no result. An unfinished text
// keeps the previous inputText and result.
void ConverterModel::updateInput() {
    display_.text = text_;
    display_.value = leadingValue(text_);
    display_.evaluated = false;
    display_.isExpression = isExpression(text_);
    display_.expressionText = MathManager::formatExpression(text_);
    std::optional<double> value;
    // A whole expression without a value ("9÷0", one nested past the engine's depth): no amount
    // of an earlier input may stand beside it.
    bool hasNoValue = false;
    try {
        value = MathManager::evaluate(text_);
    } catch (const MathParserError& error) {
        switch (error.kind().kindCase()) {
        case MathParserError::Kind::Case::missingOpenParenthesis:
            // Opened for the next pass; nothing more now.
            text_ = "(" + text_;
            // Each pass adds one bracket and evaluates nothing more, so a text short of two
            // opening brackets needs two passes. display_.text was copied before the change and
            // has to follow it.
            display_.text = text_;
            break;
        case MathParserError::Kind::Case::invalidArguments:
        case MathParserError::Kind::Case::divideByZero:
        case MathParserError::Kind::Case::invalidFormat:
            hasNoValue = true;
            break;
        default:
            // Unfinished ("12+−", "5×("): the rows keep the last value until the text is whole.
            break;
        }
    } catch (const std::exception&) {
        // The text of "(" only, or an error outside the engine's own: the rows stay as they are.
    }
    // A NaN is treated like a failed evaluation, so it never reaches the conversion or the saved
    // input.
    if (value && std::isnan(*value)) {
        value.reset();
        hasNoValue = true;
    }
    if (!value) {
        if (hasNoValue) display_.inputText.clear();
        reportInput();
        // The result is withdrawn after the input row has been reported, and only if there was
        // one, so typing on in a text without a value does not report the same empty result again.
        if (hasNoValue && result_) {
            result_.reset();
            send(ConverterModelDelegate::Op::resultChanged,
                 [&](ConverterModelDelegate& d) { d.converterResultChanged(result_); });
        }
        // Returning here also skips the save, so the next launch starts from the last text that
        // had a value, not from a half-typed one.
        return;
    }
    // A plain number shows its own formatted text; an expression shows what it evaluates to.
    display_.inputText = display_.isExpression ? MathManager::resultString(*value) : display_.expressionText;
    display_.value = *value;
    display_.evaluated = true;
    reportInput();
    cvUpdateCalculationWithInputNumber(*value);
    // Kept for the next launch; written after the key, not during it.
    UserDefaultsManager::shared().appGroupDefaults().setSoon(foundation::PropertyValue(text_),
                                                             SettingsKey::startingInputValue);
}

void ConverterModel::ratesChanged() {
    // Compares the pointers, not the rates. ratesUsed_ shares ownership of the old data, so new
    // data cannot turn up at the same address and be mistaken for it. It starts out null, so the
    // first rates to arrive trigger an evaluation.
    if (services_.forex->latestExchangeData() != ratesUsed_) updateInput();
}

void ConverterModel::cvUpdateCalculationWithInputNumber(double value) {
    // Read afresh for each conversion, so a command that changes a setting only has to store it
    // and recalculate.
    const auto settings = CurrencyConversion::Settings::read(UserDefaultsManager::shared());
    auto latest = services_.forex->latestExchangeData();
    // Recorded before the outcome is known: even when the result stays unchanged, ratesChanged
    // must not convert again for the same rates.
    ratesUsed_ = latest;
    auto conversion =
        CurrencyConversion::convert(value, inputCode_, outputCode_, settings, latest ? &*latest : nullptr);
    if (conversion.outcome == CurrencyConversion::Outcome::unchanged) return;
    // Without a rate nothing is shown: an old amount under the new pair would be wrong.
    result_ = std::move(conversion.result);
    send(ConverterModelDelegate::Op::resultChanged,
         [&](ConverterModelDelegate& d) { d.converterResultChanged(result_); });
}

// MARK: - currencies

void ConverterModel::updateCurrencies(bool animated) {
    // Both flags must be worked out before readPair, which overwrites the shown codes they are
    // compared with. After a swap from EUR/USD to USD/EUR both are true; after a mere change of
    // rounding both are false, and the call serves as a recalculation.
    ConverterCurrencyChange change;
    change.animated = animated;
    change.inputChanged = inputCode_ != UserDefaultsManager::inputCurrencyCode();
    change.outputChanged = outputCode_ != UserDefaultsManager::outputCurrencyCode();
    readPair();
    send(ConverterModelDelegate::Op::currenciesChanged,
         [&](ConverterModelDelegate& d) { d.converterCurrenciesChanged(change); });
    // Passes text_ to itself, which string assignment allows. The text stays the same but is
    // evaluated and converted under the pair just read.
    setInputNumberString(text_);
}

// Like updateCurrencies, but without telling the delegate about the pair.
void ConverterModel::loadCurrencyObjects() {
    readPair();
    setInputNumberString(text_);
}

// The currency objects are first filled here; the constructor reads only the two codes.
void ConverterModel::readPair() {
    inputCode_ = UserDefaultsManager::inputCurrencyCode();
    outputCode_ = UserDefaultsManager::outputCurrencyCode();
    inputCurrency_ = KTCurrencyManager::shared().getCurrencyObject(inputCode_);
    outputCurrency_ = KTCurrencyManager::shared().getCurrencyObject(outputCode_);
}

// MARK: - input rules

void ConverterModel::registerUndo(const std::string& previous) {
    if (!services_.undoManager) return;
    // Weak, because the undo manager is shared and may outlive the model; an entry left behind
    // then does nothing. The previous text is copied into the entry.
    std::weak_ptr<ConverterModel> weak = weak_from_this();
    services_.undoManager->registerUndo([weak, previous] {
        if (auto self = weak.lock()) self->restoreInput(previous);
    });
}

// Registers the text being replaced before putting the old one back, which gives the opposite step
// something to run. After "12" becomes "123", undo restores "12" and registers "123", which redo
// then brings back.
void ConverterModel::restoreInput(const std::string& text) {
    registerUndo(text_);
    setInputNumberString(text);
}

void ConverterModel::accept(const std::string& text, int feedback) {
    // Must come before the text changes, or undo would restore the new text. An edit accepted with
    // the same text still leaves an entry.
    registerUndo(text_);
    setInputNumberString(text);
    play(feedback);
}

void ConverterModel::applyEdit(const InputEdit& edit) {
    if (edit.text) {
        accept(*edit.text, kFeedbackKey);
        return;
    }
    // A refusal leaves the text and the undo entries alone. The lines shake in the order the rule
    // gives, followed by a single feedback however many there are.
    for (ShakeTarget target : edit.shakes)
        shake(target);
    play(kFeedbackRefused);
}

void ConverterModel::kbNumberBtnTappedWithValueString(const std::string& digit) {
    applyEdit(ConverterInputRules::digit(text_, digit));
}

void ConverterModel::kbDecimalBtnTappedWithValueString(const std::string&) {
    applyEdit(ConverterInputRules::decimalPoint(text_));
}

void ConverterModel::kbOperatorTappedWithValueString(const std::string& sign) {
    applyEdit(ConverterInputRules::operatorSign(text_, sign));
}

void ConverterModel::kbPercentageTappedWithValueString(const std::string&) {
    applyEdit(ConverterInputRules::percent(text_));
}

// Feedback is left to the caller. With "5×" in the input, inserting 12 gives "5×12"; with "5" it
// gives "12".
void ConverterModel::insertNumber(const std::string& number) {
    const std::string text = ConverterInputRules::insertNumber(text_, number);
    registerUndo(text_);
    setInputNumberString(text);
}

// MARK: - commands

void ConverterModel::kbBackspaceTapped() {
    // "12" becomes "1" and "1" becomes "0". On "0" the rule returns nothing, and the key is
    // refused.
    if (auto text = ConverterInputRules::backspace(text_)) {
        accept(*text, kFeedbackBackspace);
        return;
    }
    shake(ShakeTarget::inputExpressionLabel);
    play(kFeedbackRefused);
}

void ConverterModel::kbAllClear() {
    // Accepted on "0" as well, unlike backspace.
    accept("0", kFeedbackAllClear);
}

void ConverterModel::kbACBtnTapped() {
    kbAllClear();
}

void ConverterModel::kbSwapBtnTapped() {
    // The codes shown, not those stored: a swap always exchanges what the user sees.
    const std::string input = inputCode_, output = outputCode_;
    // The settings are written crosswise while inputCode_ and outputCode_ still hold the old pair,
    // so updateCurrencies can see what changed.
    UserDefaultsManager::setInputCurrencyCode(output);
    UserDefaultsManager::setOutputCurrencyCode(input);
    updateCurrencies(true);
    play(kFeedbackSwap);
}

void ConverterModel::kbUndo() {
    if (services_.undoManager) services_.undoManager->undo();
}

void ConverterModel::kbRedo() {
    if (services_.undoManager) services_.undoManager->redo();
}

void ConverterModel::undoBySwipe(bool redo) {
    auto& undo = services_.undoManager;
    // Availability is checked before acting because it decides which notice appears. Having no
    // undo manager is treated like having nothing to undo.
    if (undo && (redo ? undo->canRedo() : undo->canUndo())) {
        redo ? undo->redo() : undo->undo();
        showNotice(foundation::localizedCapitalized(foundation::T(redo ? "Redo" : "Undo")), false);
        play(kFeedbackNotice);
        return;
    }
    showNotice(foundation::T(redo ? "Nothing to Redo" : "Nothing to Undo"), true);
    play(kFeedbackRefused);
}

void ConverterModel::handleLeftSwipe() {
    undoBySwipe(false);
}

void ConverterModel::handleRightSwipe() {
    undoBySwipe(true);
}

void ConverterModel::kbCopy() {
    // Copies the converted amount as text, not the typed input.
    if (services_.clipboard)
        services_.clipboard->setString(result_ ? std::optional<std::string>(result_->outputText)
                                               : std::nullopt);
    showNotice(foundation::localizedCapitalized(foundation::T("Copied")), false);
    play(kFeedbackNotice);
}

// disableHaptic silences the feedback only; the notices appear either way. A missing clipboard
// service is handled like an empty clipboard.
void ConverterModel::kbPasteWithDisableHaptic(bool disableHaptic) {
    const auto pasted = services_.clipboard ? services_.clipboard->string() : std::nullopt;
    auto refuse = [&](const std::string& notice) {
        if (!disableHaptic) play(kFeedbackRefused);
        showNotice(notice, true);
    };
    if (!pasted || pasted->empty()) {
        refuse(
            foundation::formatString(foundation::T("Paste error - %@"), {foundation::T("Clipboard empty.")}));
        return;
    }
    // The clipboard may hold anything (a password too), so it is never shown back.
    auto number = PastedNumber::parse(*pasted);
    // A minus can only open the input or a bracket: after an operator it would make two in a row.
    if (!number || (number->negative && ConverterInputRules::endsWithOperatorSign(text_))) {
        refuse(foundation::T("Paste error"));
        return;
    }
    // The parsed number carries its sign separately, so the keypad's own minus is put in front.
    // With "5" in the input, a pasted negative 3 replaces it; with "5×" it was refused above.
    insertNumber((number->negative ? std::string(MathManager::minusSign) : std::string()) + number->number);
    showNotice(foundation::localizedCapitalized(foundation::T("Pasted")), false);
    if (!disableHaptic) play(kFeedbackNotice);
}

// Writes back the mode it has just read. The chosen theme stays the same; the point is that the
// setter runs.
void ConverterModel::pokeTheme() {
    auto& settings = UserDefaultsManager::shared();
    settings.setThemeModeSelected(settings.themeModeSelected());
}

void ConverterModel::setTransactionFee(bool on) {
    // Stored first, since the recalculation below reads the settings again.
    UserDefaultsManager::shared().appGroupDefaults().setBool(on, SettingsKey::showTaxValue);
    pokeTheme();
    updateCurrencies(false);
    send(ConverterModelDelegate::Op::arrangeKeys,
         [](ConverterModelDelegate& d) { d.converterArrangeKeys(); });
}

void ConverterModel::kbAddTransactionfee() {
    setTransactionFee(true);
}

void ConverterModel::kbSubTransactionfee() {
    setTransactionFee(false);
}

void ConverterModel::kbToggleCurrencyRounding() {
    UserDefaultsManager::setIsCurrencyRoundingEnabled(!UserDefaultsManager::isCurrencyRoundingEnabled());
    pokeTheme();
    play(kFeedbackToggle);
    updateCurrencies(false);
}

void ConverterModel::kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>& codes) {
    // Too short a list is ignored before anything is stored. Codes after the second are not used.
    if (codes.size() < 2) return;
    UserDefaultsManager::setInputCurrencyCode(uppercased(codes[0]));
    UserDefaultsManager::setOutputCurrencyCode(uppercased(codes[1]));
    send(ConverterModelDelegate::Op::refreshTheme,
         [](ConverterModelDelegate& d) { d.converterRefreshTheme(); });
    updateCurrencies(true);
}

void ConverterModel::kbCustomRateWithCurrencyArray(const std::vector<std::string>& codes, double rate) {
    if (codes.size() < 2) return;
    UserDefaultsManager::setInputCurrencyCode(codes[0]);
    UserDefaultsManager::setOutputCurrencyCode(codes[1]);
    // The codes are stored a second time as the pair the rate belongs to, next to the shown pair.
    // All of it has to be in place before updateCurrencies converts.
    auto& group = UserDefaultsManager::shared().appGroupDefaults();
    group.setString(codes[0], SettingsKey::customRateInputCurrencyCode);
    group.setString(codes[1], SettingsKey::customRateOutputCurrencyCode);
    group.setDouble(rate, SettingsKey::customRateValue);
    group.setBool(true, SettingsKey::showCustomRate);
    send(ConverterModelDelegate::Op::refreshTheme,
         [](ConverterModelDelegate& d) { d.converterRefreshTheme(); });
    updateCurrencies(true);
    play(kFeedbackSwap);
}

void ConverterModel::customRateBtnTapped() {
    // Only the switch is turned off; the custom rate and its pair stay stored. The shown pair does
    // not change, so updateInput is enough.
    UserDefaultsManager::shared().appGroupDefaults().setBool(false, SettingsKey::showCustomRate);
    updateInput();
    play(kFeedbackToggle);
}

// MARK: - feedback and notices

void ConverterModel::play(int kind) {
    send(ConverterModelDelegate::Op::playFeedback,
         [&](ConverterModelDelegate& d) { d.converterPlayFeedback(kind); });
}

void ConverterModel::shake(ShakeTarget target) {
    send(ConverterModelDelegate::Op::shake, [&](ConverterModelDelegate& d) { d.converterShake(target); });
}

void ConverterModel::showNotice(const std::string& text, bool isError) {
    // A new notice replaces the current one and restarts its time, even in the middle of a fade.
    notice_ = ConverterNotice{text, isError};
    noticeShownAt_ = foundation::Date::now();
    send(ConverterModelDelegate::Op::showNotice,
         [&](ConverterModelDelegate& d) { d.converterShowNotice(*notice_); });
}

std::optional<ConverterNotice> ConverterModel::visibleNotice() const {
    // Expired notices are not erased, just no longer returned. This test also covers the case of
    // no notice yet, for which the alpha is 0.
    if (noticeAlpha() <= 0) return std::nullopt;
    return notice_;
}

double ConverterModel::noticeAlpha() const {
    if (!notice_) return 0;
    const double age = foundation::Date::now().timeIntervalSince(noticeShownAt_);
    if (age < ConverterNotice::visibleSeconds) return 1;
    // The share of the fade already passed: halfway through fadeSeconds this is 0.5 and the alpha
    // 0.5. From 1 on, the alpha stays at 0 instead of turning negative.
    const double fading = (age - ConverterNotice::visibleSeconds) / ConverterNotice::fadeSeconds;
    return fading >= 1 ? 0 : 1 - fading;
}

// MARK: - rates and notifications

void ConverterModel::checkExchangeData() {
    refresher_->checkExchangeData();
}

void ConverterModel::useConversion(const foundation::PropertyDictionary& userInfo) {
    auto input = userInfo.find("inputCurrencyCode");
    auto output = userInfo.find("outputCurrencyCode");
    auto number = userInfo.find("inputNumber");
    // All checks come before the first write, so incomplete or unsuitable data cannot leave half a
    // pair in the settings.
    if (input == userInfo.end() || output == userInfo.end() || number == userInfo.end()) return;
    if (!input->second.string() || !output->second.string()) return;
    // Makes sure there is a number before the optional from doubleValue is dereferenced.
    if (!number->second.isReal() && !number->second.isInteger()) return;
    const double value = *number->second.doubleValue();
    // Another screen's data: only catalog codes and a number the input can hold.
    if (!isCatalogCode(*input->second.string()) || !isCatalogCode(*output->second.string())) return;
    const auto text = std::isfinite(value) ? plainDecimal(value) : std::nullopt;
    if (!text) return;
    UserDefaultsManager::setInputCurrencyCode(*input->second.string());
    UserDefaultsManager::setOutputCurrencyCode(*output->second.string());
    // Set directly, not through setInputNumberString, which would convert the new number under the
    // old pair first. updateCurrencies reads the new pair and then evaluates once.
    text_ = *text;
    updateCurrencies(true);
}
