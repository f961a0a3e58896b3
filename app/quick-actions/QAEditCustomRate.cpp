#include "app/quick-actions/QAEditCustomRate.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QAEditorLayout.hpp"
#include "app/quick-actions/QANumberText.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"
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
    if (!field) return;
    field->setDelegate(std::dynamic_pointer_cast<ui::TextFieldDelegate>(selfController()));
    field->setKeyboardType(ui::KeyboardType::decimalPad);
    std::weak_ptr<ui::ViewController> weak = selfController();
    field->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<QAEditCustomRate>(weak.lock())) s->updateSaveEnabled();
        },
        ui::editingChanged);
}

void QAEditCustomRate::loadEditor() {
    std::weak_ptr<ui::ViewController> weak = selfController();
    kbToolbar_ = QAKeyboardBar::make([weak] {
        if (auto s = std::dynamic_pointer_cast<QAEditCustomRate>(weak.lock()))
            s->dismissKBBtnTappedWithSender();
    });
    if (auto field = exchangeTextField()) {
        field->setInputAccessoryView(kbToolbar_);
        // Filled once: a later refresh keeps what was typed.
        field->setText(exchangeRate_ ? QANumberText::rateText(*exchangeRate_) : std::string("1"));
    }
}

void QAEditCustomRate::refreshEditor() {
    QACurrencyEditor::refreshEditor();
    if (kbToolbar_) kbToolbar_->applyTheme(UserDefaultsManager::shared().themeModeSelected() == 1);
    if (auto field = exchangeTextField()) QAKeyboardBar::styleField(*field, view()->backgroundColor());
}

std::optional<std::string> QAEditCustomRate::composedCode() const {
    auto field = exchangeTextField();
    if (!inputCurrencyObject() || !outputCurrencyObject() || !field) return std::nullopt;
    const std::string separator = QANumberText::localeDecimalSeparator();
    const std::optional<double> rate = QANumberText::value(field->text(), separator);
    if (!rate || *rate <= 0) return std::nullopt;
    return "cr_" + inputCurrencyObject()->code + "_" + outputCurrencyObject()->code + "_" +
           QANumberText::normalised(field->text(), separator);
}

bool QAEditCustomRate::rateTextAccepted(const ui::TextField& field, graphics::TextRange range,
                                        const std::string& replacement) const {
    return QANumberText::accepts(field.text(), range, replacement, QANumberText::localeDecimalSeparator());
}

void QAEditCustomRate::dismissKBBtnTappedWithSender() {
    if (auto field = exchangeTextField()) field->resignFirstResponder();
}

bool QAEditCustomRate::textFieldShouldBeginEditing(ui::TextField&) {
    revealSaveButton();
    return true;
}

void QAEditCustomRate::textFieldDidBeginEditing(ui::TextField&) {
    // The keyboard comes up.
    FeedbackManager::shared().play(0);
}

bool QAEditCustomRate::shouldChangeCharacters(ui::TextField& field, graphics::TextRange range,
                                              const std::string& with) {
    return rateTextAccepted(field, range, with);
}

bool QAEditCustomRate::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
