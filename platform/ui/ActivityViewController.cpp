#include "platform/ui/ActivityViewController.hpp"

#include "platform/ui/Label.hpp"
#include "platform/ui/Pasteboard.hpp"

namespace ui {

void ActivityViewController::viewDidLoad() {
    view()->setBackgroundColor(Color{0.95, 0.95, 0.97, 1});
    setPreferredContentSize(Size{320, 360});
    // What is shared, as the user reads it before picking where it goes.
    std::string shared;
    for (const auto& item : items_)
        for (const auto& part : {item.text, item.url})
            if (part) shared += (shared.empty() || shared.back() == '\n' ? "" : "\n") + *part;
    auto preview = make<Label>(view()->bounds().insetBy(16, 16));
    preview->setText(shared);
    preview->setNumberOfLines(0);
    preview->setLineBreakMode(graphics::LineBreakMode::byWordWrapping);
    preview->setTextColor(Color{0.1, 0.1, 0.12, 1});
    preview->setAutoresizingMask(flexibleWidth | flexibleHeight);
    preview->setAccessibilityIdentifier("ActivityPreview");
    view()->addSubview(preview);
}

void ActivityViewController::complete(std::optional<std::string> activityType) {
    bool completed = activityType.has_value() &&
                     std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), *activityType) ==
                         excludedActivityTypes.end();
    if (completed && *activityType == "com.apple.UIKit.activity.CopyToPasteboard") {
        std::vector<std::string> texts;
        for (auto& item : items_) {
            if (item.text)
                texts.push_back(*item.text);
            else if (item.url)
                texts.push_back(*item.url);
        }
        if (!texts.empty()) Pasteboard::general().setStrings(texts);
    }
    auto handler = completionWithItemsHandler;
    auto self = selfController();
    auto finish = [handler, activityType, completed] {
        if (handler) handler(completed ? activityType : std::nullopt, completed);
    };
    if (presentingViewController())
        dismiss(false, finish);
    else
        finish();
}

} // namespace ui
