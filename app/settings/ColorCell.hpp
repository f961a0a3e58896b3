#pragma once
// A swatch of the theme grid: the colour itself, with a check mark in its contrasting colour over
// the current theme colour.
#include <memory>
#include <optional>

#include "platform/graphics/Color.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/ImageView.hpp"

class ColorCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* reuseIdentifier = "colorCell";
    static std::shared_ptr<ColorCell> make();

    const std::shared_ptr<ui::ImageView>& selectionImageView() const { return selectionImageView_; }
    bool themeSelected() const { return themeSelected_; }
    void setThemeSelected(bool selected) { themeSelected_ = selected; }

    // The background colour, with the check mark redrawn in its contrasting colour.
    void setSwatchColor(const graphics::Color& color);

  private:
    std::shared_ptr<ui::ImageView> selectionImageView_;
    bool themeSelected_ = false;
};
