#pragma once
// Draws its sublayers instanceCount times, each copy transformed by instanceTransform once more,
// instanceDelay later in its animations and, with instanceAlphaOffset, fainter than the last.
#include "platform/ui/Layer.hpp"

namespace ui {

class ReplicatorLayer : public Layer {
  public:
    int instanceCount() const { return count_; }
    void setInstanceCount(int n) {
        count_ = n;
        changed();
    }
    AffineTransform instanceTransform() const { return instanceTransform_; }
    void setInstanceTransform(AffineTransform t) {
        instanceTransform_ = t;
        changed();
    }
    double instanceDelay() const { return instanceDelay_; }
    void setInstanceDelay(double d) { instanceDelay_ = d; }
    double instanceAlphaOffset() const { return alphaOffset_; }
    void setInstanceAlphaOffset(double a) {
        alphaOffset_ = a;
        changed();
    }

  private:
    int count_ = 1;
    AffineTransform instanceTransform_;
    double instanceDelay_ = 0;
    double alphaOffset_ = 0;
};

} // namespace ui
