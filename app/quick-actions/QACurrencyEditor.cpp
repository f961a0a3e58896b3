/*
 * Lets the user pick an input and an output currency through one shared picker screen. A tap on a
 * code or flag button records which side is being picked in two flags, then pushes the picker with
 * this editor as its delegate. When a code comes back, the flags decide which currency it
 * replaces, and the screen is refreshed. The flags aren't cleared afterwards, so they keep naming
 * the last side tapped.
 */
#include "app/quick-actions/QACurrencyEditor.hpp"

#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/QuickActionCode.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/NavigationController.hpp"

void QACurrencyEditor::setCodeButtons(const std::shared_ptr<KT3DTouchButton>& input,
                                      const std::shared_ptr<KT3DTouchButton>& output,
                                      const std::shared_ptr<KT3DTouchButton>& inputFlag,
                                      const std::shared_ptr<KT3DTouchButton>& outputFlag) {
    // Held weakly: the view tree must keep the buttons alive, and the code below checks for null
    // each time it uses them.
    inputCurrencyCodeBtn_ = input;
    outputCurrencyCodeBtn_ = output;
    // The handlers live in the buttons, so they hold the editor weakly and do nothing once it is
    // gone.
    std::weak_ptr<ui::ViewController> weak = selfController();
    auto tap = [weak](bool inputSide) {
        return [weak, inputSide](ui::Control&) {
            auto s = std::dynamic_pointer_cast<QACurrencyEditor>(weak.lock());
            if (!s) return;
            if (inputSide)
                s->inputCurrencyBtnTapped();
            else
                s->outputCurrencyBtnTapped();
        };
    };
    // The flags are optional; a null button is skipped. A code button and its flag share one
    // action.
    for (const auto& button : {input, inputFlag})
        if (button) button->addTarget(tap(true), ui::touchUpInside);
    for (const auto& button : {output, outputFlag})
        if (button) button->addTarget(tap(false), ui::touchUpInside);
}

void QACurrencyEditor::inputCurrencyBtnTapped() {
    // Both flags are set on each tap so that exactly one is true; the picker and the returned code
    // rely on it.
    inputSelectionMode_ = true;
    outputSelectionMode_ = false;
    showCurrencyPicker();
}

void QACurrencyEditor::outputCurrencyBtnTapped() {
    inputSelectionMode_ = false;
    outputSelectionMode_ = true;
    showCurrencyPicker();
}

void QACurrencyEditor::showCurrencyPicker() {
    auto* nav = navigationController();
    // Outside a navigation stack there is nowhere to push the picker, so the tap has no effect
    // beyond the flags.
    if (!nav) return;
    auto picker = std::make_shared<CurrencyVC>();
    picker->setSelectionMode(SelectionMode::none);
    // The picker opens with the current currency of the side being picked, or with no selection
    // when that side is empty.
    const auto& side = inputSelectionMode_ ? inputCurrencyObject_ : outputCurrencyObject_;
    picker->setSelectedCurrencyCode(side ? std::optional<std::string>(side->code) : std::nullopt);
    picker->setDelegate(std::dynamic_pointer_cast<CurrencyVCDelegate>(selfController()));
    nav->pushViewController(picker, true);
}

void QACurrencyEditor::currencySelectedWithCode(const std::string& code) {
    auto& catalog = KTCurrencyManager::shared();
    // Upper-cased before the lookup: after a tap on the output button, "eur" is looked up as "EUR"
    // and replaces only the output currency.
    const std::string upper = QuickActionCode::upperCased(code);
    if (inputSelectionMode_) inputCurrencyObject_ = catalog.getCurrencyObject(upper);
    if (outputSelectionMode_) outputCurrencyObject_ = catalog.getCurrencyObject(upper);
    revealSaveButton();
    updateDefaultUI();
}

void QACurrencyEditor::refreshEditor() {
    const auto font = bodyFont(22, graphics::FontWeight::medium, graphics::FontWeight::semibold);
    for (const auto& button : {inputCurrencyCodeBtn(), outputCurrencyCodeBtn()}) {
        if (!button) continue;
        button->setTitleFont(font);
        button->setTitleColor(ThemeManager::accentColor(), ui::stateNormal);
    }
    updateUI();
}

void QACurrencyEditor::updateUI() {
    // An empty side clears its title, so a code from an earlier currency doesn't stay on the
    // button.
    if (auto b = inputCurrencyCodeBtn())
        b->setTitle(inputCurrencyObject_ ? std::optional<std::string>(inputCurrencyObject_->code)
                                         : std::nullopt,
                    ui::stateNormal);
    if (auto b = outputCurrencyCodeBtn())
        b->setTitle(outputCurrencyObject_ ? std::optional<std::string>(outputCurrencyObject_->code)
                                          : std::nullopt,
                    ui::stateNormal);
}
