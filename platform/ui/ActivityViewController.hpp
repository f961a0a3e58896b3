#pragma once
// The share sheet: the items to share; the host (or a test) picks an activity.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.hpp"
#include "platform/ui/ViewController.hpp"

namespace ui {

class ActivityViewController : public ViewController {
  public:
    struct Item {
        std::optional<std::string> text;
        std::optional<std::string> url;
        std::optional<graphics::Image> image;
    };
    explicit ActivityViewController(std::vector<Item> items) : items_(std::move(items)) {}
    const std::vector<Item>& activityItems() const { return items_; }
    std::vector<std::string> excludedActivityTypes;
    // activity type, completed, returned items, error text.
    std::function<void(std::optional<std::string>, bool)> completionWithItemsHandler;
    // Performs an activity ("com.apple.UIKit.activity.CopyToPasteboard" copies the text items to
    // the pasteboard) and dismisses; none cancels.
    void complete(std::optional<std::string> activityType);
    void viewDidLoad() override;

  private:
    std::vector<Item> items_;
};

} // namespace ui
