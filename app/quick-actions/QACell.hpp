#pragma once
// One tile of the quick-action list: the icon, the title and the "more" button that opens the
// action's editor. The list fills icon, title and the button's visibility; the tile owns its looks.
#include <memory>

#include "app/quick-actions/QACellDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/GestureRecognizerDelegate.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

class QACell : public ui::CollectionViewCell, public ui::GestureRecognizerDelegate {
  public:
    static constexpr const char* reuseIdentifier = "QACell";
    static std::shared_ptr<QACell> make();
    QACell();

    std::shared_ptr<QACellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QACellDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& titleImageView() const { return titleImageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }

    // Fonts, colours and the edit button's image for the current theme.
    virtual void updateAppearance();
    void setHighlighted(bool highlighted) override;
    // A press on the tile lights it while it lasts.
    void didTapWithRecognizer(ui::GestureRecognizer& recognizer);
    // The press that lights the tile shares its touch: the grid still selects, scrolls and
    // starts a drag.
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }
    bool respondsTo(ui::GestureRecognizerDelegate::Op op) const override {
        return ui::GestureRecognizerDelegate::answeredBy<QACell>().contains(op);
    }
    // The edit button: tells the delegate.
    void outputCuttencyBtnTapped();

  private:
    void awakeFromNib();

    std::weak_ptr<QACellDelegate> delegate_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> titleImageView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> editButton_;
};
