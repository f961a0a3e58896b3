#pragma once
// A key of the keypad layout editor: a rounded cell whose button shows the key's title or image.
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionViewCell.hpp"

class KBCell : public ui::CollectionViewCell {
  public:
    static constexpr const char* reuseIdentifier = "KBCell";
    static std::shared_ptr<KBCell> make();

    const std::shared_ptr<ui::Button>& keyBtn() const { return keyBtn_; }
    // The key font, colours and background of the current theme.
    void updateAppearance();

  private:
    std::shared_ptr<ui::Button> keyBtn_;
};
