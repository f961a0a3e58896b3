#pragma once
// The top bar of every modal screen, built from the interface file "HKModalTopBar": a bordered bar
// with a close button (trailing), another button free for the screen (leading), a title label or
// title image, a beta badge beside the title and a drag indicator (both hidden).
//
// Made with make(): its construction adds the file's root view, which needs the shared owner.
#include <memory>
#include <optional>

#include "app/interface-kit/KTBorderView.hpp"
#include "platform/ui/Controls.hpp"

class HKModalTopBar : public ui::View {
  public:
    static std::shared_ptr<HKModalTopBar> make(ui::Rect frame = {});

    // The root of the interface file, filling the bar.
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    std::shared_ptr<ui::ImageView> dragImageView() const { return dragImageView_.lock(); }
    std::shared_ptr<KTBorderView> topBar() const { return topBar_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::ImageView> titleImage() const { return titleImage_.lock(); }
    std::shared_ptr<ui::ImageView> betaImageView() const { return betaImageView_.lock(); }
    std::shared_ptr<ui::Button> closeBtn() const { return closeBtn_.lock(); }
    std::shared_ptr<ui::Button> otherBtn() const { return otherBtn_.lock(); }

    // Also colours the file's root view.
    void setBackgroundColor(std::optional<graphics::Color> color);
    // As tall as a top bar wants to be; the screen's constraint keeps it at most that.
    ui::Size intrinsicContentSize() const override { return {noIntrinsicMetric, 60}; }

  protected:
    explicit HKModalTopBar(ui::Rect frame) : ui::View(frame) {}
    void setup();

  private:
    static std::shared_ptr<ui::View> buildInterface(HKModalTopBar& owner);

    std::shared_ptr<ui::View> contentView_;
    std::weak_ptr<ui::ImageView> dragImageView_;
    std::weak_ptr<KTBorderView> topBar_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::ImageView> titleImage_;
    std::weak_ptr<ui::ImageView> betaImageView_;
    std::weak_ptr<ui::Button> closeBtn_;
    std::weak_ptr<ui::Button> otherBtn_;
};
