#pragma once
// What a pick in the currency picker does: the setting its mode writes, the messages to the opener
// in order, and how the picker closes.
#include <optional>
#include <string>

#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/SelectionMode.hpp"

enum class CurrencyPickClosing { dismiss, pop };

// Writes the mode's setting (input, output or board base), tells the delegate, and answers how
// to close: dismissed when an input or output picker is the only screen of its navigation, popped
// otherwise (a pop of a navigation root leaves the picker open). Codes outside the catalog write
// nothing and send nothing; the picker stays.
std::optional<CurrencyPickClosing> dispatchCurrencyPick(const std::optional<SelectionMode>& mode,
                                                        const std::string& code, CurrencyVCDelegate* delegate,
                                                        bool isOnlyScreenOfNavigation);
