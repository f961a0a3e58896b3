#pragma once
// A region in the region picker: its currency's flag, "Name - CUR" and the selection dot.
#include <memory>

#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"

class RegionCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* reuseIdentifier = "regionCell";
    static std::shared_ptr<RegionCell> make();

    RegionCell();

    const std::shared_ptr<ui::Label>& regionNameLabel() const { return regionNameLabel_; }
    const std::shared_ptr<ui::ImageView>& flagimageView() const { return flagimageView_; }
    const std::shared_ptr<ui::ImageView>& selectionIndicator() const { return selectionIndicator_; }

    // The cell's background, given also to the dot, flag and label.
    void setCellBackgroundColor(const graphics::Color& color);

  private:
    std::shared_ptr<ui::Label> regionNameLabel_;
    std::shared_ptr<ui::ImageView> flagimageView_, selectionIndicator_;
};
