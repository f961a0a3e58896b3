#pragma once
// A row of an option list: its text and the check mark of the current choice.
#include <memory>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

class TableViewCell : public ui::TableViewCell {
  public:
    static constexpr const char* reuseIdentifier = "cell";
    // The cell with its outlets and font, as its interface file makes it.
    static std::shared_ptr<TableViewCell> make();

    TableViewCell();

    const std::shared_ptr<ui::Label>& cellLabel() const { return cellLabel_; }
    const std::shared_ptr<ui::ImageView>& selectionImageView() const { return selectionImageView_; }

  private:
    std::shared_ptr<ui::Label> cellLabel_;
    std::shared_ptr<ui::ImageView> selectionImageView_;
};
