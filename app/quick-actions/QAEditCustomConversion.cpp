/*
 * Edits an ordered pair of currencies and turns it into a "cc_" action code. The builder lays out
 * the two rows and the Save button and hands the shared controls to the base classes, whose
 * currency objects are read here. Each updateUI call lets the base refresh first and then sets the
 * flags, while composedCode supplies the text that saving needs.
 */
#include "app/quick-actions/QAEditCustomConversion.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/quick-actions/QAEditorLayout.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"

// The interface file "QAEditCustomConversion": "From" with the input's flag and code, "to" with
// the output's, the Save button below.
struct QAEditCustomConversionFile {
    static std::shared_ptr<ui::View> build(QAEditCustomConversion& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto from = ui::make<ui::Label>();
        from->setText(foundation::T("From"));
        auto to = ui::make<ui::Label>();
        auto inFlag = ui::make<KT3DTouchButton>();
        auto inCode = ui::make<KT3DTouchButton>();
        auto outFlag = ui::make<KT3DTouchButton>();
        auto outCode = ui::make<KT3DTouchButton>();
        auto save = ui::make<KT3DTouchButton>();
        QAEditorLayout::currencyRow(*container, from, inFlag, inCode, nullptr);
        // The rows are chained: this one is given the label of the first, which itself passes
        // null, and the Save button follows this row.
        QAEditorLayout::currencyRow(*container, to, outFlag, outCode, from);
        QAEditorLayout::saveButton(*container, save, to, 36);
        owner.fromLabel_ = from;
        owner.toLabel_ = to;
        owner.inputFlagBtn_ = inFlag;
        owner.outputFlagBtn_ = outFlag;
        // The flag buttons go to the base along with the code buttons, and are also kept as
        // members because updateUI sets their images.
        owner.setCodeButtons(inCode, outCode, inFlag, outFlag);
        owner.setSaveBtn(save);
        owner.setAllLargeLabels({from, to});
        return root;
    }
};

QAEditCustomConversion::QAEditCustomConversion()
    : QACurrencyEditor("QAEditCustomConversion", "New Conversion Action", "Edit Conversion Action") {
    static const bool registered = [] {
        ui::InterfaceFile::add<QAEditCustomConversion>("QAEditCustomConversion",
                                                       &QAEditCustomConversionFile::build);
        return true;
    }();
    (void)registered;
}

void QAEditCustomConversion::loadEditor() {
    if (auto to = toLabel()) to->setText(foundation::T("to"));
}

void QAEditCustomConversion::refreshEditor() {
    for (const auto& flag : {inputFlagBtn(), outputFlagBtn()}) {
        if (!flag) continue;
        flag->layer().setCornerRadius(2);
        // The corner radius rounds the layer only; clipping is what cuts the flag image to the
        // same shape.
        flag->setClipsToBounds(true);
    }
    QACurrencyEditor::refreshEditor();
}

void QAEditCustomConversion::updateUI() {
    QACurrencyEditor::updateUI();
    // A missing currency sets an empty image, so the flag of an earlier choice does not linger.
    if (auto b = inputFlagBtn())
        b->setImage(inputCurrencyObject() ? inputCurrencyObject()->FlagUIImage() : std::nullopt,
                    ui::stateNormal);
    if (auto b = outputFlagBtn())
        b->setImage(outputCurrencyObject() ? outputCurrencyObject()->FlagUIImage() : std::nullopt,
                    ui::stateNormal);
}

std::optional<std::string> QAEditCustomConversion::composedCode() const {
    // Order matters: EUR to USD gives "cc_EUR_USD", the reverse "cc_USD_EUR". Returning no code
    // also disables the Save button in the frame class.
    if (!inputCurrencyObject() || !outputCurrencyObject()) return std::nullopt;
    return "cc_" + inputCurrencyObject()->code + "_" + outputCurrencyObject()->code;
}
