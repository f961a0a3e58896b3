#pragma once
// A slim bar of number keys for above a text keyboard: the digits, an all-clear key, a swap key, a
// backspace key (a long press clears all) and a label for a conversion rate, in the theme's
// colours. Key presses go to the delegate, each only when it answers it; without a delegate the
// bar is silent. Main thread only.
#include <memory>
#include <vector>

#include "app/converter/KTAccessoryViewDelegate.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/interface-kit/KTGradientView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

class KTAccessoryView : public KTGradientView {
  public:
    static constexpr double barHeight = 88;

    static std::shared_ptr<KTAccessoryView> make(ui::Rect frame = {});
    explicit KTAccessoryView(ui::Rect frame);

    // Held weakly: the screen that shows the bar owns it.
    std::shared_ptr<KTAccessoryViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KTAccessoryViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::vector<std::shared_ptr<ui::Button>>& allNumberBtns() const { return allNumberBtns_; }
    const std::shared_ptr<ui::Button>& acBtn() const { return acBtn_; }
    const std::shared_ptr<ui::Label>& conversionRateLabel() const { return conversionRateLabel_; }
    const std::shared_ptr<ui::Button>& swapButton() const { return swapButton_; }
    const std::shared_ptr<KT3DTouchButton>& backSpaceBtn() const { return backSpaceBtn_; }

    void loadFromNib();
    void updateAppearance();
    void swapSpaceBtnTapped(ui::Button& sender);
    void bckSpaceBtnTapped(ui::Button& sender);
    void acBtnTapped(ui::Button& sender);
    void clearLongGestureWithGesture(ui::GestureRecognizer& gesture);

  private:
    using Op = KTAccessoryViewDelegate::Op;
    template <class F> void send(Op op, F&& call) {
        auto d = delegate_.lock();
        if (d && d->respondsTo(op)) call(*d);
    }
    void buildInterface();

    std::weak_ptr<KTAccessoryViewDelegate> delegate_;
    std::shared_ptr<ui::View> contentView_;
    std::vector<std::shared_ptr<ui::Button>> allNumberBtns_;
    std::shared_ptr<ui::Button> acBtn_;
    std::shared_ptr<ui::Label> conversionRateLabel_;
    std::shared_ptr<ui::Button> swapButton_;
    std::shared_ptr<KT3DTouchButton> backSpaceBtn_;
};
