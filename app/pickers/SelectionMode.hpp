#pragma once
// What a pick in the currency picker writes. The picker holds it as an optional; an absent mode
// behaves as `none` except for the top-bar title.
enum class SelectionMode { inputCurrency, outputCurrency, baseCurrency, none };
