#pragma once
// A compact value picker: a bordered, rounded bar with a left chevron, a title and a right chevron,
// stepping through a list of titles and wrapping at both ends (down past minRange to the last title,
// up past maxRange to the first). Every step sends value changed. One accent colour (stepperColor)
// colours its border, title and chevrons. Without wrapping it stops at minRange and maxRange, and
// the chevron that would step past an end is disabled.
//
// Made with make(): its construction adds subviews, which needs the shared owner.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/SystemColors.hpp"

class KTStepperControl : public ui::Control {
  public:
    static std::shared_ptr<KTStepperControl> make(ui::Rect frame = {});

    int currentValue() const { return currentValue_; }
    // Shows the title at that position when the list has one there.
    void setCurrentValue(int value);
    int minRange() const { return minRange_; }
    void setMinRange(int v);
    int maxRange() const { return maxRange_; }
    void setMaxRange(int v);
    bool wraps() const { return wraps_; }
    void setWraps(bool wraps);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    graphics::Color stepperColor() const { return stepperColor_; }
    void setStepperColor(graphics::Color c);
    const std::vector<std::string>& datalist() const { return datalist_; }
    // maxRange becomes the last position (−1 for an empty list); the title stays until a step.
    void setDatalist(std::vector<std::string> list);

    const std::shared_ptr<ui::Button>& increaseBtn() const { return increaseBtn_; }
    const std::shared_ptr<ui::Button>& decreaseBtn() const { return decreaseBtn_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    void decreaseBtnTapped();
    void increaseBtnTapped();
    void layoutSubviews() override;

  protected:
    KTStepperControl() = default;
    virtual void setupViews();
    virtual void updateAppearance();

  private:
    void step(int value);
    // Without wrapping, a chevron is enabled only while there is a step its way.
    void updateEnds();

    int currentValue_ = 0;
    int minRange_ = 0;
    int maxRange_ = 1;
    bool wraps_ = true;
    double cornerRadius_ = 10;
    graphics::Color stepperColor_ = ui::systemColors::green();
    std::vector<std::string> datalist_;
    std::shared_ptr<ui::Button> increaseBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    std::shared_ptr<ui::Button> decreaseBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    std::shared_ptr<ui::Label> titleLabel_ = ui::make<ui::Label>();
    std::shared_ptr<ui::StackView> stack_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> squares_;
};
