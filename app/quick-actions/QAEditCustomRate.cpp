/*
 * Edits a currency pair with a typed exchange rate and turns it into a "cr_" action code. The pair
 * comes from the QACurrencyEditor base, the rate from a text field that this class connects to the
 * frame. Each change to the field is filtered by rateTextAccepted, and composedCode then decides
 * whether the whole input can be saved.
 */
#include "app/quick-actions/QAEditCustomRate.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/quick-actions/QAEditorLayout.hpp"
#include "app/quick-actions/QANumberText.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"

// The interface file "QAEditCustomRate": "1", the input code, "=", the rate field and the output
// code, then the Save button.
struct QAEditCustomRateFile {
    static std::shared_ptr<ui::View> build(QAEditCustomRate& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto one = ui::make<ui::Label>();
        one->setText(foundation::T("From"));
        auto to = ui::make<ui::Label>();
        to->setText(foundation::T("to"));
        auto rateCaption = ui::make<ui::Label>();
        rateCaption->setText(foundation::T("Exchange Rate"));
        auto inCode = ui::make<KT3DTouchButton>();
        auto outCode = ui::make<KT3DTouchButton>();
        auto field = ui::make<ui::TextField>();
        field->setAccessibilityIdentifier("exchangeTextField");
        auto save = ui::make<KT3DTouchButton>();
        // Null stands in the flag's place, since this screen shows currency codes only;
        // setCodeButtons is likewise called without flags.
        QAEditorLayout::currencyRow(*container, one, nullptr, inCode, nullptr);
        QAEditorLayout::currencyRow(*container, to, nullptr, outCode, one);
        QAEditorLayout::fieldRow(*container, rateCaption, field, to);
        QAEditorLayout::saveButton(*container, save, field, 36);
        owner.toLabel_ = to;
        owner.setCodeButtons(inCode, outCode);
        owner.setExchangeTextField(field);
        owner.setSaveBtn(save);
        owner.setAllLargeLabels({one, to, rateCaption});
        return root;
    }
};

QAEditCustomRate::QAEditCustomRate()
    : QACurrencyEditor("QAEditCustomRate", "New Custom Exchange Rate", "Edit Exchange Rate") {
    static const bool registered = [] {
        ui::InterfaceFile::add<QAEditCustomRate>("QAEditCustomRate", &QAEditCustomRateFile::build);
        return true;
    }();
    (void)registered;
}

void QAEditCustomRate::setExchangeTextField(const std::shared_ptr<ui::TextField>& field) {
    exchangeTextField_ = field;
    // Connecting as a number field brings the decimal pad and the keyboard bar, and makes each
    // edit re-evaluate the Save button.
    connectField(field, true);
}

// With no opening rate the field starts at "1", which already counts as a rate, so a new action
// lacks only its currencies.
void QAEditCustomRate::loadEditor() {
    // Filled once: a later refresh keeps what was typed.
    if (auto field = exchangeTextField())
        field->setText(exchangeRate_ ? QANumberText::rateText(*exchangeRate_) : std::string("1"));
}

std::optional<std::string> QAEditCustomRate::composedCode() const {
    auto field = exchangeTextField();
    if (!inputCurrencyObject() || !outputCurrencyObject() || !field) return std::nullopt;
    const std::string separator = QANumberText::localeDecimalSeparator();
    const std::optional<double> rate = QANumberText::value(field->text(), separator);
    // Zero parses as a number but is no usable rate, so it is refused here and Save stays
    // disabled.
    if (!rate || *rate <= 0) return std::nullopt;
    // EUR, USD and a typed "1,08" under a comma locale give "cr_EUR_USD_1.08"; the text is
    // normalised, not reprinted from the parsed double, so no digits change through rounding.
    return "cr_" + inputCurrencyObject()->code + "_" + outputCurrencyObject()->code + "_" +
           QANumberText::normalised(field->text(), separator);
}

bool QAEditCustomRate::rateTextAccepted(const ui::TextField& field, graphics::TextRange range,
                                        const std::string& replacement) const {
    // Judges the form of the text only. The rule that a rate is above 0 waits for composedCode, so
    // that "0" can be typed on the way to "0.5".
    return QANumberText::accepts(field.text(), range, replacement, QANumberText::localeDecimalSeparator());
}
