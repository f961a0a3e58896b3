#pragma once
// Layers: the drawing properties behind a view (corners, border, shadow, clipping, mask),
// sublayers and layer animations on the run-loop clock. Shape, gradient and replicator layers
// derive from it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Path.hpp"
#include "platform/ui/BasicAnimation.hpp"
#include "platform/ui/DisplayGeneration.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

class Layer : public std::enable_shared_from_this<Layer> {
  public:
    virtual ~Layer() = default;

    // Frame in the superlayer's (or the owning view's bounds') coordinates.
    Rect frame() const { return frame_; }
    void setFrame(Rect r) {
        frame_ = r;
        changed();
    }
    Rect bounds() const { return Rect{0, 0, frame_.width(), frame_.height()}; }
    double opacity() const { return opacity_; }
    void setOpacity(double v) {
        opacity_ = v;
        changed();
    }
    bool isHidden() const { return hidden_; }
    void setHidden(bool v) {
        hidden_ = v;
        changed();
    }
    std::optional<Color> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> c) {
        background_ = c;
        changed();
    }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) {
        cornerRadius_ = r;
        changed();
    }
    unsigned maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(unsigned corners) {
        maskedCorners_ = corners;
        changed();
    }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) {
        borderWidth_ = w;
        changed();
    }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c) {
        borderColor_ = c;
        changed();
    }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color c) {
        shadowColor_ = c;
        changed();
    }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double v) {
        shadowOpacity_ = v;
        changed();
    }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) {
        shadowOffset_ = s;
        changed();
    }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) {
        shadowRadius_ = r;
        changed();
    }
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> p) {
        shadowPath_ = std::move(p);
        changed();
    }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool v) {
        masksToBounds_ = v;
        changed();
    }
    AffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(AffineTransform t) {
        transform_ = t;
        changed();
    }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // A layer whose alpha masks this layer's content (its frame in this layer's bounds).
    std::shared_ptr<Layer> mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> m) {
        mask_ = std::move(m);
        changed();
    }

    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void removeFromSuperlayer();
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }

    // The layer's own content, drawn in its bounds after the background.
    virtual void drawContent(graphics::GraphicsContext& ctx) const;

    // Layer animations: added under a key (a new one replaces the old, which stops unfinished).
    void addAnimation(BasicAnimation animation, const std::string& key);
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    const BasicAnimation* animation(const std::string& key) const;
    // The value on screen now for a key path: the running animation's, else the model's.
    double presentationValue(const std::string& keyPath) const;
    virtual double modelValue(const std::string& keyPath) const;
    // The running animation of `keyPath` (one of a value between two ends, not keyframes or a
    // group) and how far along its timing curve it is now; none while none runs.
    struct Progress {
        const BasicAnimation* animation;
        double fraction;
    };
    std::optional<Progress> presentationProgress(const std::string& keyPath) const;
    // Run by removeAllAnimations too: a view's own animations live on its layer.
    void setRemoveAllHook(std::function<void()> hook) { removeAllHook_ = std::move(hook); }

  protected:
    void changed();

  private:
    Rect frame_;
    double opacity_ = 1;
    bool hidden_ = false;
    std::optional<Color> background_;
    double cornerRadius_ = 0;
    unsigned maskedCorners_ = graphics::allCorners;
    double borderWidth_ = 0;
    Color borderColor_{0, 0, 0, 1};
    Color shadowColor_{0, 0, 0, 1};
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::optional<Path> shadowPath_;
    bool masksToBounds_ = false;
    AffineTransform transform_;
    std::string name_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> superlayer_;
    std::shared_ptr<Layer> mask_;
    std::function<void()> removeAllHook_;
    struct Running {
        BasicAnimation animation;
        double start;
        std::uint64_t id;
    };
    std::map<std::string, Running> animations_;
};

} // namespace ui
