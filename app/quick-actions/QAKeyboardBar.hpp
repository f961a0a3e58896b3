#pragma once
// The bar over the number fields' keyboard: a "Done" button on the right that ends editing. It
// also gives the editors' text fields their look.
#include <functional>
#include <memory>
#include <optional>

#include "app/pickers/KeyboardDoneBar.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/ui/TextField.hpp"

class QAKeyboardBar : public KeyboardDoneBar {
  public:
    using KeyboardDoneBar::KeyboardDoneBar;
    static std::shared_ptr<QAKeyboardBar> make(std::function<void()> done);

    // A field's caret in the contrasting colour of `background`, its font and its text colour.
    static void styleField(ui::TextField& field, std::optional<graphics::Color> background);
};
