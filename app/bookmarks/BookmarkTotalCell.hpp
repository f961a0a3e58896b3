#pragma once
// One line of the totals section: a total amount with its currency, or by input, the input
// currency and (while the records do not share one output currency) a chevron and the output one.
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

class BookmarkTotalCell : public ui::TableViewCell {
  public:
    static constexpr const char* reuseIdentifier = "BookmarkTotalCell";
    struct TotalData {
        std::optional<std::string> inputCurrency;
        double inputNUmber = 0; // the total, in outputCurrency
        std::optional<std::string> outputCurrency;
    };
    BookmarkTotalCell();

    const std::shared_ptr<ui::View>& bookmarkView() const { return bookmarkView_; }
    const std::shared_ptr<ui::Label>& outputCurrencyCodeLabel() const { return outputCurrencyCodeLabel_; }
    const std::shared_ptr<ui::ImageView>& outputFlagImage() const { return outputFlagImage_; }
    const std::shared_ptr<ui::View>& optionalCurrencyStackView() const { return optionalCurrencyStackView_; }
    const std::shared_ptr<ui::Label>& optionalCurrencyCodeLabel() const { return optionalCurrencyCodeLabel_; }
    const std::shared_ptr<ui::ImageView>& optionalFlagImage() const { return optionalFlagImage_; }
    const std::shared_ptr<ui::ImageView>& optionalArrowImageView() const { return optionalArrowImageView_; }
    const std::shared_ptr<HKLabelWithShrinkingText>& outputLabel() const { return outputLabel_; }

    const TotalData& totalData() const { return totalData_; }
    void setTotalData(TotalData d) { totalData_ = std::move(d); }
    // True hides the second currency and the chevron.
    bool showOptionals() const { return showOptionals_; }
    void setShowOptionals(bool s) { showOptionals_ = s; }

    // Shows totalData; leaves the previous content when a needed currency is absent.
    virtual void configure();
    // Shows no total at all (none could be computed, or every record counted is hidden): a reused
    // cell keeps nothing of an earlier amount.
    void showNoTotal();
    virtual void updateAppearance();
    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::View> bookmarkView_;
    std::shared_ptr<ui::Label> outputCurrencyCodeLabel_;
    std::shared_ptr<ui::ImageView> outputFlagImage_;
    std::shared_ptr<ui::View> optionalCurrencyStackView_;
    std::shared_ptr<ui::Label> optionalCurrencyCodeLabel_;
    std::shared_ptr<ui::ImageView> optionalFlagImage_, optionalArrowImageView_;
    std::shared_ptr<HKLabelWithShrinkingText> outputLabel_;
    TotalData totalData_;
    bool showOptionals_ = false;
};
