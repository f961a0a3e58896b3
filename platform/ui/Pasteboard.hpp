#pragma once
// The pasteboard: in process, or the desktop clipboard through a host's bridge when one is set.
// One per process (general()), reached from the UI and from worker threads alike.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Shared.hpp"
#include "platform/graphics/Image.hpp"

namespace ui {

class Pasteboard {
  public:
    static Pasteboard& general() { return foundation::Shared<Pasteboard>::ref(); }
    // The general pasteboard's default: an empty board (tests install their own through Shared).
    static std::shared_ptr<Pasteboard> makeShared() { return std::shared_ptr<Pasteboard>(new Pasteboard()); }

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

} // namespace ui
