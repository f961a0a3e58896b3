/*
 * Builds the flag views and fills the amount labels of bookmark cells through static helpers that
 * keep no state of their own; the currency catalog and the rounding settings are read anew on each
 * call.
 */
#include "app/bookmarks/BookmarkCellFill.hpp"

#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

std::shared_ptr<ui::ImageView> BookmarkCellFill::flagView() {
    auto v = ui::make<ui::ImageView>();
    v->setContentMode(ui::ContentMode::scaleAspectFill);
    v->layer().setCornerRadius(2);
    // Aspect fill scales a flag past the view's edges when the proportions differ, so the overflow
    // has to be cut off here.
    v->setClipsToBounds(true);
    return v;
}

std::optional<graphics::Image> BookmarkCellFill::flag(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code).FlagUIImage();
}

void BookmarkCellFill::showAmount(HKLabelWithShrinkingText& label, double amount,
                                  const std::string& currencyCode) {
    label.setSmallFontMode(true);
    bool rounding = UserDefaultsManager::isCurrencyRoundingEnabled() &&
                    UserDefaultsManager::shared().isCurrencySmartRoundingEnabled();
    // Passing nullptr matters too: a reused label would otherwise keep the formatter made for its
    // previous amount and currency.
    label.setOutputFormatter(rounding
                                 ? FormatterManager::currencyFormatter(amount, currencyCode, false, false,
                                                                       KTCurrencyDecimal::auto_, false, true)
                                 : nullptr);
    label.setOutputCurrencyCode(currencyCode);
    label.setResultAsDouble(amount);
    label.updateResultText();
}
