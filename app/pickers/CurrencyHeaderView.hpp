#pragma once
// The section header of the currency and region pickers: a title label and the section it heads.
#include <memory>

#include "platform/ui/CollectionReusableView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"

class CurrencyHeaderView : public ui::CollectionReusableView {
  public:
    static constexpr const char* reuseIdentifier = "currencyHeaderView";
    // As its interface file makes it: with an opaque label filling it.
    static std::shared_ptr<CurrencyHeaderView> make();

    int section() const { return section_; }
    void setSection(int s) { section_ = s; }
    // None for a header made in code.
    const std::shared_ptr<ui::Label>& label() const { return label_; }

  private:
    int section_ = 0;
    std::shared_ptr<ui::Label> label_;
};
