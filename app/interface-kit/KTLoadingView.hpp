#pragma once
// A small square activity indicator drawn with white layers, in five styles: a spinning arc
// (submit), four walking dots (walk), three bouncing dots (bouncy), a chasing arc (zhihu) and none
// (other). The owner picks the style, calls setupLoading once, then startLoading and stopLoading as
// often as needed; every animation runs on the run-loop clock.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/Layer.hpp"
#include "platform/ui/View.hpp"

enum class LoadingStyle { submit, walk, bouncy, zhihu, other };
// "submit", "walk", "bouncy", "zhihu", "other"; anything else gives none.
std::optional<LoadingStyle> loadingStyleFromRawValue(std::string_view rawValue);
std::string_view rawValue(LoadingStyle style);

class KTLoadingView : public ui::View {
  public:
    using ui::View::View;

    const std::shared_ptr<ui::ShapeLayer>& cycleLayer() const { return cycleLayer_; }
    const std::vector<std::shared_ptr<ui::ShapeLayer>>& walkSpotGroup() const { return walkSpotGroup_; }
    int walkSpotCount() const { return walkSpotCount_; }
    const std::shared_ptr<ui::ShapeLayer>& bouncySpotLayer() const { return bouncySpotLayer_; }
    const std::shared_ptr<ui::ReplicatorLayer>& bouncySpotReplicatorLayer() const {
        return bouncySpotReplicatorLayer_;
    }
    int bouncySpotCount() const { return bouncySpotCount_; }
    LoadingStyle loadingStyle() const { return loadingStyle_; }
    // Choose before setupLoading: a later change leaves the old style's layers in place.
    void setLoadingStyle(LoadingStyle style) { loadingStyle_ = style; }
    // How far the dots sit below the centre line.
    double offsetY() const { return offsetY_; }
    void setOffsetY(double y) { offsetY_ = y; }

    // Square constraints at the current width, the style's layers, their places.
    void setupLoading();
    // Visible at once; the style's animations start.
    void startLoading();
    // The style's ending, a fade-out, the animations removed, then the completion (also when
    // the fade did not finish).
    void stopLoading(std::function<void()> completion = {});
    // Places the layers for the current size.
    void layoutLoading();

    void layoutSubviews() override;
    void didMoveToWindow() override;

  private:
    void setupConstraints();

    std::shared_ptr<ui::ShapeLayer> cycleLayer_ = std::make_shared<ui::ShapeLayer>();
    std::vector<std::shared_ptr<ui::ShapeLayer>> walkSpotGroup_;
    int walkSpotCount_ = 4;
    std::shared_ptr<ui::ShapeLayer> bouncySpotLayer_ = std::make_shared<ui::ShapeLayer>();
    std::shared_ptr<ui::ReplicatorLayer> bouncySpotReplicatorLayer_ = std::make_shared<ui::ReplicatorLayer>();
    int bouncySpotCount_ = 3;
    LoadingStyle loadingStyle_ = LoadingStyle::submit;
    double offsetY_ = 3;
};
