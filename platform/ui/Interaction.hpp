#pragma once
// Something attached to a view that is not a gesture (pointer, pencil and drop interactions);
// recorded so screens and tests can find it.
#include <memory>
#include <string>

namespace ui {

class View;

class Interaction {
  public:
    virtual ~Interaction() = default;
    virtual std::string kind() const = 0;
    std::weak_ptr<View> view;
};

} // namespace ui
