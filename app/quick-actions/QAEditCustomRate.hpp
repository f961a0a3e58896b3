#pragma once
// The editor of a custom-rate action ("cr_" FROM "_" TO "_" RATE): both currencies picked in the
// currency picker and the rate typed in a number field. The field shows the opening rate once, at
// load; what is typed afterwards stays through every refresh.
#include <memory>
#include <optional>
#include <string>

#include "app/quick-actions/QACurrencyEditor.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"

using CRMode = QAEditorMode;

class QAEditCustomRate : public QACurrencyEditor {
  public:
    QAEditCustomRate();

    std::optional<double> exchangeRate() const { return exchangeRate_; }
    void setExchangeRate(std::optional<double> rate) { exchangeRate_ = rate; }
    std::shared_ptr<ui::Label> toLabel() const { return toLabel_.lock(); }
    std::shared_ptr<ui::TextField> exchangeTextField() const { return exchangeTextField_.lock(); }
    void setExchangeTextField(const std::shared_ptr<ui::TextField>& field);

    // Cr code of both currencies and the field's rate ("." as the point); none while a currency is
    // missing or the rate is not a finite number above 0.
    std::optional<std::string> composedCode() const override;
    // Whether a change of the rate field is let through.
    bool rateTextAccepted(const ui::TextField& field, graphics::TextRange range,
                          const std::string& replacement) const;

  protected:
    void loadEditor() override;
    bool fieldChangeAccepted(const ui::TextField& field, graphics::TextRange range,
                             const std::string& replacement) const override {
        return rateTextAccepted(field, range, replacement);
    }

  private:
    friend struct QAEditCustomRateFile;
    std::optional<double> exchangeRate_;
    std::weak_ptr<ui::Label> toLabel_;
    std::weak_ptr<ui::TextField> exchangeTextField_;
};
