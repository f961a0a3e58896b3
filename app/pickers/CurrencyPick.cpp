/*
 * Turns a picked code into a saved setting, calls to the delegate and an answer for how the screen
 * closes. An empty answer means the code was refused, with nothing saved and nobody told.
 */
#include "app/pickers/CurrencyPick.hpp"

#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

std::optional<CurrencyPickClosing> dispatchCurrencyPick(const std::optional<SelectionMode>& mode,
                                                        const std::string& code, CurrencyVCDelegate* delegate,
                                                        bool isOnlyScreenOfNavigation) {
    // The code comes from a cell's label; a placeholder row ("NAN") must not reach the settings.
    if (code.empty() || !KTCurrencyManager::isSupportedCurrencyCode(code)) return std::nullopt;
    // A missing mode counts as none: no setting changes, yet a delegate that takes
    // selectedWithCode still hears the code, and the answer is pop.
    const SelectionMode m = mode.value_or(SelectionMode::none);
    switch (m) {
    case SelectionMode::inputCurrency:
        UserDefaultsManager::setInputCurrencyCode(code);
        break;
    case SelectionMode::outputCurrency:
        UserDefaultsManager::setOutputCurrencyCode(code);
        break;
    case SelectionMode::baseCurrency:
        UserDefaultsManager::setBaseCurrencyCodeForForexBoard(code);
        break;
    case SelectionMode::none:
        break;
    }
    // Called after the setting is saved, so a delegate that reads it back finds the new code.
    if (delegate && m != SelectionMode::none &&
        delegate->respondsTo(CurrencyVCDelegate::Op::selectionChanged))
        delegate->currencyVCSelectionChanged();
    if (delegate && delegate->respondsTo(CurrencyVCDelegate::Op::selectedWithCode))
        delegate->currencySelectedWithCode(code);
    // A base currency pick pops even from the only screen.
    const bool dismissable = m == SelectionMode::inputCurrency || m == SelectionMode::outputCurrency;
    return dismissable && isOnlyScreenOfNavigation ? CurrencyPickClosing::dismiss : CurrencyPickClosing::pop;
}
