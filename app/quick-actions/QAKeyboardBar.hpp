#pragma once
// The bar over the number fields' keyboard: a "Done" button on the right that ends editing. It
// also gives the editors' text fields their look.
#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/Color.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"

class QAKeyboardBar : public ui::View {
  public:
    using ui::View::View;
    static std::shared_ptr<QAKeyboardBar> make(std::function<void()> done);

    const std::shared_ptr<ui::Button>& kbDismissBtn() const { return kbDismissBtn_; }
    // The bar tint of the light theme, clear in the dark one; the Done title in the contrast colour.
    void applyTheme(bool light);
    // A field's caret in the contrasting colour of `background`, its font and its text colour.
    static void styleField(ui::TextField& field, std::optional<graphics::Color> background);

  private:
    std::shared_ptr<ui::Button> kbDismissBtn_;
};
