#pragma once
// The share sheet: what is shared, and what this desktop can do with it — Copy (the texts and the
// link to the clipboard), Email (the desktop's mail client, when the program connected one), Open
// Link (when a link is shared) and Cancel. Escape cancels.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.hpp"
#include "platform/ui/ViewController.hpp"

namespace ui {

class Label;

class ActivityViewController : public ViewController {
  public:
    struct Item {
        std::optional<std::string> text;
        std::optional<std::string> url;
        std::optional<graphics::Image> image;
    };
    // The activity types of the sheet's destinations.
    static constexpr const char* activityCopyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
    static constexpr const char* activityMail = "com.apple.UIKit.activity.Mail";
    static constexpr const char* activityOpenLink = "com.apple.UIKit.activity.OpenInBrowser";

    // The desktop's mail client as the program connects it (the UI layer has none of its own):
    // whether one is there, and a message handed to it (false when it could not start). Without
    // one the sheet offers no Email.
    struct MailClient {
        std::function<bool()> available;
        std::function<bool(const std::string& subject, const std::string& body)> compose;
    };
    static void setMailClient(std::optional<MailClient> client);

    // A sheet on a phone; on a pad a card of its own size in the middle, not a page.
    explicit ActivityViewController(std::vector<Item> items);
    const std::vector<Item>& activityItems() const { return items_; }
    std::vector<std::string> excludedActivityTypes;
    // activity type, completed, returned items, error text.
    std::function<void(std::optional<std::string>, bool)> completionWithItemsHandler;
    // An item source's answers: the text item `index` gives an activity in place of its own (none
    // keeps it), and the subject of a mail.
    std::function<std::optional<std::string>(std::size_t index, const std::string& activityType)>
        itemForActivityType;
    std::function<std::string(const std::string& activityType)> subjectForActivityType;

    // Performs an activity (copy, mail, open the link) and dismisses; none cancels.
    void complete(std::optional<std::string> activityType);
    // The destinations offered now, in the sheet's order (Cancel aside).
    std::vector<std::string> offeredActivityTypes() const;
    void viewDidLoad() override;
    void traitCollectionDidChange(const TraitCollection& previous) override;
    bool accessibilityPerformEscape() override;

  private:
    // The items' texts and link for an activity, one a line.
    std::string sharedText(const std::string& activityType) const;
    std::optional<std::string> link() const;
    bool perform(const std::string& activityType);
    void finish(std::optional<std::string> activityType, bool completed);
    // Copy: the clipboard, the notice, then the sheet goes.
    void copyAndConfirm();
    void applyStyle();
    std::vector<Item> items_;
    std::shared_ptr<Label> preview_, notice_;
    std::vector<std::shared_ptr<View>> buttons_;
    bool finishing_ = false;
};

} // namespace ui
