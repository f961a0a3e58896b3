#pragma once
// The share sheet's text item: a text per destination (posts, mail, the rest), each ending with a
// line break, and the mail subject.
#include <optional>
#include <string>

class HKShareActivityItemSource {
  public:
    static constexpr const char* postToTwitter = "com.apple.UIKit.activity.PostToTwitter";
    static constexpr const char* mail = "com.apple.UIKit.activity.Mail";

    HKShareActivityItemSource();
    const std::string& title() const { return title_; }
    const std::string& placeholderItem() const { return title_; }
    std::string itemForActivityType(const std::optional<std::string>& activityType) const;
    std::string subjectForActivityType(const std::optional<std::string>& activityType) const;

  private:
    std::string title_;
};
