#pragma once
// The floating prompt shown when an Apple Pencil double tap arrives before the user chose what it
// does: a blurred, shadowed card with a title and two buttons, built from the interface file
// "KTApplePencilView". It reports the choice to its delegate and never hides itself.
//
// Made with make(): its construction adds subviews, which needs the shared owner.
#include <memory>

#include "app/interface-kit/KTApplePencilViewDelegate.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/ScrollView.hpp"

class KTApplePencilView : public ui::View {
  public:
    static std::shared_ptr<KTApplePencilView> make(ui::Rect frame = {});

    // Held weakly, as every delegate (the screen that shows the prompt also owns it).
    std::shared_ptr<KTApplePencilViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KTApplePencilViewDelegate> d) { delegate_ = std::move(d); }

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::VisualEffectView>& effectView() const { return effectView_; }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Button> enableButton() const { return enableButton_.lock(); }
    std::shared_ptr<ui::Button> cancelButton() const { return cancelButton_.lock(); }
    std::shared_ptr<ui::StackView> containerStackView() const { return containerStackView_.lock(); }
    std::shared_ptr<ui::StackView> buttonStackView() const { return buttonStackView_.lock(); }

    // The buttons' actions: the delegate's operation, when it answers it.
    void enableBtnTapped();
    void cancelBtnTapped();

    // Corners of min(height / 2, 26) points; button titles in the darker theme tint.
    void layoutSubviews() override;

  protected:
    explicit KTApplePencilView(ui::Rect frame) : ui::View(frame) {}
    void setup();

  private:
    // The interface file "KTApplePencilView": the title and the two buttons in stacks.
    static std::shared_ptr<ui::View> buildInterface(KTApplePencilView& owner);

    std::weak_ptr<KTApplePencilViewDelegate> delegate_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::VisualEffectView> effectView_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Button> enableButton_;
    std::weak_ptr<ui::Button> cancelButton_;
    std::weak_ptr<ui::StackView> containerStackView_;
    std::weak_ptr<ui::StackView> buttonStackView_;
};
