#pragma once
// The pasteboard (in process; the desktop clipboard through a host's bridge when one is set) and
// haptic feedback generators (recorded only: this machine has no haptics).
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.hpp"

namespace ui {

class Pasteboard {
  public:
    static Pasteboard& general();

    std::optional<std::string> string() const;
    void setString(std::optional<std::string> s);
    std::vector<std::string> strings() const;
    void setStrings(std::vector<std::string> s);
    bool hasStrings() const;
    std::optional<graphics::Image> image() const;
    void setImage(std::optional<graphics::Image> image);
    bool hasImages() const;
    // Bumped by every change.
    long changeCount() const;

    // A host's bridge to the desktop clipboard (text only).
    struct Bridge {
        std::function<std::optional<std::string>()> read;
        std::function<void(const std::string&)> write;
    };
    void setBridge(std::optional<Bridge> bridge);
    void clear();

  private:
    Pasteboard() = default;
    mutable std::mutex mutex_;
    std::vector<std::string> strings_;
    std::optional<graphics::Image> image_;
    long changeCount_ = 0;
    std::optional<Bridge> bridge_;
};

namespace haptics {
// What the generators were asked to play, as "impact.light", "impact.medium@0.5",
// "selection", "notification.error"...
std::vector<std::string> log();
void clearLog();
} // namespace haptics

class ImpactFeedbackGenerator {
  public:
    enum class Style { light, medium, heavy, soft, rigid };
    explicit ImpactFeedbackGenerator(Style style = Style::medium) : style_(style) {}
    void prepare() {}
    void impactOccurred();
    void impactOccurred(double intensity);

  private:
    Style style_;
};

class SelectionFeedbackGenerator {
  public:
    void prepare() {}
    void selectionChanged();
};

class NotificationFeedbackGenerator {
  public:
    enum class Type { success, warning, error };
    void prepare() {}
    void notificationOccurred(Type type);
};

} // namespace ui
