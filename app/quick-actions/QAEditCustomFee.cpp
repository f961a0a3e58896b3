/*
 * Edits a titled percentage fee and turns it into a "tf_" action code. Typing passes three stages:
 * feeTextAccepted filters each change, editingChanged then refreshes the note and the Save button,
 * and composedCode makes the final check and builds the code. The note and the code read the fee
 * through the same number parser and the same validity test, so what the note explains matches
 * what saving refuses.
 */
#include "app/quick-actions/QAEditCustomFee.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/TransactionFee.hpp"
#include "app/quick-actions/QAEditorLayout.hpp"
#include "app/quick-actions/QANumberText.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/InterfaceFile.hpp"

using foundation::T;

// The interface file "QAEditCustomFee": the title row, the percentage row, the Save button.
struct QAEditCustomFeeFile {
    static std::shared_ptr<ui::View> build(QAEditCustomFee& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto titleCaption = ui::make<ui::Label>();
        auto feeCaption = ui::make<ui::Label>();
        auto title = ui::make<ui::TextField>();
        title->setAccessibilityIdentifier("titleTextField");
        auto fee = ui::make<ui::TextField>();
        fee->setAccessibilityIdentifier("exchangeFeeTextField");
        auto note = ui::make<ui::Label>();
        note->setAccessibilityIdentifier("feeNoteLabel");
        note->setNumberOfLines(0);
        note->setLineBreakMode(graphics::LineBreakMode::byWordWrapping);
        auto save = ui::make<KT3DTouchButton>();
        QAEditorLayout::fieldRow(*container, titleCaption, title, nullptr);
        // Each row is given the view above it, so the note sits under the fee field and the Save
        // button follows the note.
        QAEditorLayout::fieldRow(*container, feeCaption, fee, title);
        QAEditorLayout::noteRow(*container, note, fee);
        QAEditorLayout::saveButton(*container, save, note, 30);
        owner.titleLabel_ = titleCaption;
        owner.exchangeFeeLabel_ = feeCaption;
        owner.feeNoteLabel_ = note;
        owner.setTextFields(title, fee);
        owner.setSaveBtn(save);
        owner.setAllLargeLabels({titleCaption, feeCaption});
        return root;
    }
};

QAEditCustomFee::QAEditCustomFee()
    : QAEditorFrame("QAEditCustomFee", "New Transaction Fee", "Edit Transaction Fee") {
    static const bool registered = [] {
        ui::InterfaceFile::add<QAEditCustomFee>("QAEditCustomFee", &QAEditCustomFeeFile::build);
        return true;
    }();
    (void)registered;
}

void QAEditCustomFee::setTextFields(const std::shared_ptr<ui::TextField>& title,
                                    const std::shared_ptr<ui::TextField>& fee) {
    titleTextField_ = title;
    exchangeFeeTextField_ = fee;
    // The flag picks the keyboard: the title gets a normal one with a Done key, the fee a decimal
    // pad with the frame's keyboard bar.
    connectField(title, false);
    connectField(fee, true);
    std::weak_ptr<ui::ViewController> weak = selfController();
    // This is a second editingChanged handler on the fee field. The one from connectField updates
    // the Save button, this one the note.
    fee->addTarget(
        [weak](ui::Control&) {
            if (auto s = std::dynamic_pointer_cast<QAEditCustomFee>(weak.lock())) s->updateFeeNote();
        },
        ui::editingChanged);
}

std::optional<double> QAEditCustomFee::typedFee() const {
    auto fee = exchangeFeeTextField();
    // An absent field and a text that does not parse give the same empty result, so callers treat
    // both as "no fee typed".
    if (!fee) return std::nullopt;
    return QANumberText::value(fee->text(), QANumberText::localeDecimalSeparator());
}

void QAEditCustomFee::updateFeeNote() {
    auto note = feeNoteLabel();
    if (!note) return;
    // No fee is the fee switched off, not a fee of 0; nor is a fee below 0 or above 100 one.
    const std::optional<double> fee = typedFee();
    std::string reason;
    // An empty optional never equals 0.0, so an empty field falls through both tests and clears
    // the note. For example "0" shows the first reason, "150" the refusal text, and "1.5" nothing.
    if (fee == 0.0)
        reason = T("A fee of 0% is no fee: remove the applied fee instead.");
    else if (fee && !TransactionFee::isValid(*fee))
        reason = TransactionFee::refusal();
    note->setText(reason);
    note->setFont(graphics::Font::systemFont(12));
    note->setTextColor(labelColour());
}

void QAEditCustomFee::loadEditor() {
    auto title = titleTextField();
    auto fee = exchangeFeeTextField();
    // Examples appear only for a new action; an existing one opens with its own texts.
    if (currentMode() == QAEditorMode::add) {
        const std::string example = T("e.g. %@");
        if (title) title->setPlaceholder(foundation::formatString(example, {T("ATM Fee")}));
        if (fee) fee->setPlaceholder(foundation::formatString(example, {T("1.5%")}));
    }
    // Filled once: a later refresh keeps what was typed.
    if (title) title->setText(exchangeTitleString_.value_or(std::string()));
    if (fee) fee->setText(exchangeFeeString_.value_or(std::string()));
    if (auto label = titleLabel()) label->setText(T("Title"));
    if (auto label = exchangeFeeLabel()) label->setText(T("Percentage"));
    // Has to follow the fee's setText, because the note is worked out from what the field holds.
    updateFeeNote();
}

void QAEditCustomFee::refreshEditor() {
    updateFeeNote();
}

std::optional<std::string> QAEditCustomFee::composedCode() const {
    auto title = titleTextField();
    auto fee = exchangeFeeTextField();
    // Checked again although typing cannot enter "_": an opening title from setExchangeTitleString
    // goes straight into the field without passing feeTextAccepted.
    if (!title || !fee || title->text().find('_') != std::string::npos) return std::nullopt;
    const std::string separator = QANumberText::localeDecimalSeparator();
    const std::optional<double> value = QANumberText::value(fee->text(), separator);
    if (!value || !TransactionFee::isValid(*value)) return std::nullopt;
    // The fee is written with a point whatever the locale: "1,5" under a comma locale with the
    // title "ATM Fee" gives "tf_1.5_ATM Fee". The fee comes before the title, and both are set off
    // by "_".
    return "tf_" + QANumberText::normalised(fee->text(), separator) + "_" + title->text();
}

bool QAEditCustomFee::feeTextAccepted(const ui::TextField& field, graphics::TextRange range,
                                      const std::string& replacement) const {
    // Fields are told apart by address, and whatever is not the fee field follows the title's
    // rule. A deletion has an empty replacement and so passes that rule.
    if (&field != exchangeFeeTextField().get()) return replacement.find('_') == std::string::npos;
    return QANumberText::accepts(field.text(), range, replacement, QANumberText::localeDecimalSeparator());
}
