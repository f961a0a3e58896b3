#pragma once
// The editor of a transaction-fee action ("tf_" FEE "_" TITLE): a title and a percentage. The
// fields show the opening texts once, at load; what is typed afterwards stays through every
// refresh. A title may not hold "_" (the code would split into more parts than a fee has), and
// the fee must be above 0: a stored 0 stands for the default fee, so a note under the field says
// why 0 cannot be saved.
#include <memory>
#include <optional>
#include <string>

#include "app/quick-actions/QAEditorFrame.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"

using CFMode = QAEditorMode;

class QAEditCustomFee : public QAEditorFrame {
  public:
    QAEditCustomFee();

    const std::optional<std::string>& exchangeTitleString() const { return exchangeTitleString_; }
    void setExchangeTitleString(std::optional<std::string> s) { exchangeTitleString_ = std::move(s); }
    const std::optional<std::string>& exchangeFeeString() const { return exchangeFeeString_; }
    void setExchangeFeeString(std::optional<std::string> s) { exchangeFeeString_ = std::move(s); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Label> exchangeFeeLabel() const { return exchangeFeeLabel_.lock(); }
    std::shared_ptr<ui::TextField> titleTextField() const { return titleTextField_.lock(); }
    std::shared_ptr<ui::TextField> exchangeFeeTextField() const { return exchangeFeeTextField_.lock(); }
    // Under the fee field: why a fee of 0 is refused; empty otherwise.
    std::shared_ptr<ui::Label> feeNoteLabel() const { return feeNoteLabel_.lock(); }
    void setTextFields(const std::shared_ptr<ui::TextField>& title,
                       const std::shared_ptr<ui::TextField>& fee);

    // Tf code of the fee ("." as the point) and the title; none while the fee is not a finite
    // number above 0 or the title holds "_".
    std::optional<std::string> composedCode() const override;
    // Whether a change of a field is let through: the fee must stay empty or a number, the title
    // takes anything but "_".
    bool feeTextAccepted(const ui::TextField& field, graphics::TextRange range,
                         const std::string& replacement) const;

  protected:
    void loadEditor() override;
    void refreshEditor() override;
    bool fieldChangeAccepted(const ui::TextField& field, graphics::TextRange range,
                             const std::string& replacement) const override {
        return feeTextAccepted(field, range, replacement);
    }

  private:
    friend struct QAEditCustomFeeFile;
    std::optional<double> typedFee() const;
    void updateFeeNote();
    std::optional<std::string> exchangeTitleString_, exchangeFeeString_;
    std::weak_ptr<ui::Label> titleLabel_, exchangeFeeLabel_, feeNoteLabel_;
    std::weak_ptr<ui::TextField> titleTextField_, exchangeFeeTextField_;
};
