#pragma once
// The editor frame with an input and an output currency picked in the currency picker (the pair
// and rate editors).
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/quick-actions/QAEditorFrame.hpp"
#include "packages/rates/KTCurrency.hpp"

class QACurrencyEditor : public QAEditorFrame, public CurrencyVCDelegate {
  public:
    using QAEditorFrame::QAEditorFrame;

    const std::optional<KTCurrency>& inputCurrencyObject() const { return inputCurrencyObject_; }
    void setInputCurrencyObject(std::optional<KTCurrency> c) { inputCurrencyObject_ = std::move(c); }
    const std::optional<KTCurrency>& outputCurrencyObject() const { return outputCurrencyObject_; }
    void setOutputCurrencyObject(std::optional<KTCurrency> c) { outputCurrencyObject_ = std::move(c); }
    bool inputSelectionMode() const { return inputSelectionMode_; }
    bool outputSelectionMode() const { return outputSelectionMode_; }

    std::shared_ptr<KT3DTouchButton> inputCurrencyCodeBtn() const { return inputCurrencyCodeBtn_.lock(); }
    std::shared_ptr<KT3DTouchButton> outputCurrencyCodeBtn() const { return outputCurrencyCodeBtn_.lock(); }
    // Connects the code buttons (and the flags, when there are some) to the picking actions.
    void setCodeButtons(const std::shared_ptr<KT3DTouchButton>& input,
                        const std::shared_ptr<KT3DTouchButton>& output,
                        const std::shared_ptr<KT3DTouchButton>& inputFlag = nullptr,
                        const std::shared_ptr<KT3DTouchButton>& outputFlag = nullptr);

    void inputCurrencyBtnTapped();
    void outputCurrencyBtnTapped();
    // Pushes the currency picker (selection mode none) for the side being picked.
    void showCurrencyPicker();
    bool respondsTo(CurrencyVCDelegate::Op op) const override {
        return CurrencyVCDelegate::answeredBy<QACurrencyEditor>().contains(op);
    }
    // The picked currency goes to the side being picked; the save button shows.
    void currencySelectedWithCode(const std::string& code) override;
    // The code buttons (and the pair's flags) show the currencies.
    virtual void updateUI();

  protected:
    void refreshEditor() override;

  private:
    std::optional<KTCurrency> inputCurrencyObject_, outputCurrencyObject_;
    bool inputSelectionMode_ = false, outputSelectionMode_ = false;
    std::weak_ptr<KT3DTouchButton> inputCurrencyCodeBtn_, outputCurrencyCodeBtn_;
};
