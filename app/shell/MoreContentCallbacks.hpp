#pragma once
// A more-content delegate made of two callbacks, for openers that cannot derive from the
// protocol (the converter does not link the shell). An empty callback is an operation the
// delegate does not answer.
#include <functional>
#include <utility>

#include "app/shell/MoreContentVCDelegate.hpp"

class MoreContentCallbacks : public MoreContentVCDelegate {
  public:
    MoreContentCallbacks(std::function<void()> bookmark, std::function<void()> bookmarkWithTitle)
        : bookmark_(std::move(bookmark)), bookmarkWithTitle_(std::move(bookmarkWithTitle)) {}
    bool respondsTo(Op op) const override {
        return op == Op::kbBookmark ? static_cast<bool>(bookmark_) : static_cast<bool>(bookmarkWithTitle_);
    }
    void kbBookmark() override {
        if (bookmark_) bookmark_();
    }
    void kbBookmarkWithTitle() override {
        if (bookmarkWithTitle_) bookmarkWithTitle_();
    }

  private:
    std::function<void()> bookmark_;
    std::function<void()> bookmarkWithTitle_;
};
