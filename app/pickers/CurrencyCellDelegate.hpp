#pragma once
// Who hears a tap on a currency cell's heart.
class CurrencyCell;

class CurrencyCellDelegate {
  public:
    virtual ~CurrencyCellDelegate() = default;
    virtual void favouriteButtonTapped(CurrencyCell& cell) = 0;
};
