#pragma once
// The bar over a keyboard with a "Done" button on the right that ends editing: the bar tint of
// the light theme (clear in the dark one), the title in the contrast colour, dimmed while pressed.
#include <functional>
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/View.hpp"

class KeyboardDoneBar : public ui::View {
  public:
    using ui::View::View;
    static std::shared_ptr<KeyboardDoneBar> make(std::function<void()> done);

    const std::shared_ptr<ui::Button>& kbDismissBtn() const { return kbDismissBtn_; }
    void applyTheme(bool light);

  protected:
    // Puts the button in (for the make of a subclass).
    void addDoneButton(std::function<void()> done);

  private:
    std::shared_ptr<ui::Button> kbDismissBtn_;
};
