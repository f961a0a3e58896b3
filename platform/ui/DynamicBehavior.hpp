#pragma once
// A behaviour of the dynamic animator and the items it applies to.
#include <memory>
#include <vector>

namespace ui {

class View;

class DynamicBehavior {
  public:
    virtual ~DynamicBehavior() = default;
    void addItem(std::shared_ptr<View> item) { items_.push_back(std::move(item)); }
    void removeItem(const View* item);
    const std::vector<std::shared_ptr<View>>& items() const { return items_; }

  protected:
    std::vector<std::shared_ptr<View>> items_;
};

} // namespace ui
