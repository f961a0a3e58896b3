#pragma once
// Passes the walkthrough's dismissal on to a delegate without keeping it alive: a screen whose
// view hosts the walkthrough can be its delegate without a cycle through its own view.
#include <memory>
#include <utility>

#include "app/walkthrough/KTWalkThroughDelegate.hpp"

class KTWalkThroughWeakDelegate final : public KTWalkThroughDelegate {
  public:
    explicit KTWalkThroughWeakDelegate(std::weak_ptr<KTWalkThroughDelegate> target)
        : target_(std::move(target)) {}

    bool respondsTo(Op op) const override {
        auto target = target_.lock();
        return target && target->respondsTo(op);
    }
    void walkthroughDidDismissed() override {
        if (auto target = target_.lock()) target->walkthroughDidDismissed();
    }

  private:
    std::weak_ptr<KTWalkThroughDelegate> target_;
};
