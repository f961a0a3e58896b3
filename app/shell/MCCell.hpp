#pragma once
// One row of the more-content screen: icon, title and a forward chevron on a rounded card.
#include <memory>

#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

class MCCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* reuseIdentifier = "MCCell";

    // The cell of the interface file "MCCell": corner radius 10, clipped, themed.
    static std::shared_ptr<MCCell> make();
    MCCell();

    std::shared_ptr<ui::ImageView> titleImageView() const { return titleImageView_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::ImageView> arrowImageView() const { return arrowImageView_.lock(); }

    // Fonts, colours and the chevron of the current theme.
    void updateAppearance();

  private:
    std::weak_ptr<ui::ImageView> titleImageView_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::ImageView> arrowImageView_;
};
