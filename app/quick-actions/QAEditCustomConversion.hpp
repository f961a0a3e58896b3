#pragma once
// The editor of a currency-pair action ("cc_" FROM "_" TO): both currencies with code and flag,
// each picked in the currency picker.
#include <memory>
#include <optional>
#include <string>

#include "app/quick-actions/QACurrencyEditor.hpp"
#include "platform/ui/Label.hpp"

using CCMode = QAEditorMode;

class QAEditCustomConversion : public QACurrencyEditor {
  public:
    QAEditCustomConversion();

    std::shared_ptr<ui::Label> fromLabel() const { return fromLabel_.lock(); }
    std::shared_ptr<ui::Label> toLabel() const { return toLabel_.lock(); }
    std::shared_ptr<KT3DTouchButton> inputFlagBtn() const { return inputFlagBtn_.lock(); }
    std::shared_ptr<KT3DTouchButton> outputFlagBtn() const { return outputFlagBtn_.lock(); }

    // "cc_" + input code + "_" + output code; none while a currency is missing.
    std::optional<std::string> composedCode() const override;
    void updateUI() override;

  protected:
    void loadEditor() override;
    void refreshEditor() override;

  private:
    friend struct QAEditCustomConversionFile;
    std::weak_ptr<ui::Label> fromLabel_, toLabel_;
    std::weak_ptr<KT3DTouchButton> inputFlagBtn_, outputFlagBtn_;
};
