#pragma once
// Layers: the drawing properties behind a view (corners, border, shadow, clipping) and the layer
// kinds screens draw with directly: shape, gradient and replicator layers.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/graphics/Path.hpp"

namespace ui {

// An animation of one layer property on the run-loop clock ("opacity", "strokeStart",
// "strokeEnd", "transform.rotation.z", "transform.scale", "cornerRadius").
struct BasicAnimation {
    enum class Timing { linear, easeIn, easeOut, easeInEaseOut };
    std::string keyPath;
    std::optional<double> fromValue;
    std::optional<double> toValue;
    double duration = 0.25;
    double beginTimeOffset = 0;
    double repeatCount = 0; // HUGE_VAL repeats for ever
    bool autoreverses = false;
    Timing timing = Timing::linear;
    bool removedOnCompletion = true;
    // A spring's settling, in place of the timing curve.
    std::optional<double> springDamping;
    // The animation delegate's stop message: finished = false when removed early.
    std::function<void(bool finished)> onStop;
    // Keyframes: with values, the key path passes through each in turn at its key time (a fraction
    // of the duration, rising from 0 to 1; evenly spaced when absent or not one per value).
    std::vector<double> values;
    std::vector<double> keyTimes;
    // Keyframes along a path for "position" (read as "position.x" and "position.y"), paced by length.
    std::optional<graphics::Path> path;
    // A group: the animations run together on the group's clock and are cut at its duration.
    std::vector<BasicAnimation> animations;
};

struct KeyframeAnimation : BasicAnimation {
    KeyframeAnimation(std::string path, std::vector<double> keyValues, std::vector<double> times = {}) {
        keyPath = std::move(path);
        values = std::move(keyValues);
        keyTimes = std::move(times);
    }
    KeyframeAnimation(std::string keyPathName, graphics::Path along) {
        keyPath = std::move(keyPathName);
        path = std::move(along);
    }
};

struct AnimationGroup : BasicAnimation {
    explicit AnimationGroup(std::vector<BasicAnimation> members, double groupDuration = 0.25) {
        animations = std::move(members);
        duration = groupDuration;
    }
};

using graphics::AffineTransform;
using graphics::Color;
using graphics::EdgeInsets;
using graphics::Path;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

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

class ShapeLayer : public Layer {
  public:
    const Path& path() const { return path_; }
    void setPath(Path p) {
        path_ = std::move(p);
        changed();
    }
    std::optional<Color> fillColor() const { return fill_; }
    void setFillColor(std::optional<Color> c) {
        fill_ = c;
        changed();
    }
    std::optional<Color> strokeColor() const { return stroke_; }
    void setStrokeColor(std::optional<Color> c) {
        stroke_ = c;
        changed();
    }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) {
        lineWidth_ = w;
        changed();
    }
    graphics::LineCap lineCap() const { return cap_; }
    void setLineCap(graphics::LineCap c) {
        cap_ = c;
        changed();
    }
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(std::vector<double> d) {
        dash_ = std::move(d);
        changed();
    }
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double v) {
        strokeStart_ = v;
        changed();
    }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double v) {
        strokeEnd_ = v;
        changed();
    }
    void drawContent(graphics::GraphicsContext& ctx) const override;
    double modelValue(const std::string& keyPath) const override;

  private:
    Path path_;
    std::optional<Color> fill_ = Color{0, 0, 0, 1};
    std::optional<Color> stroke_;
    double lineWidth_ = 1;
    graphics::LineCap cap_ = graphics::LineCap::butt;
    std::vector<double> dash_;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

class GradientLayer : public Layer {
  public:
    enum class Type { axial, radial };
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c) {
        colors_ = std::move(c);
        changed();
    }
    // Stops 0...1; spread evenly when empty.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> l) {
        locations_ = std::move(l);
        changed();
    }
    // Unit coordinates of the bounds.
    Point startPoint() const { return start_; }
    void setStartPoint(Point p) {
        start_ = p;
        changed();
    }
    Point endPoint() const { return end_; }
    void setEndPoint(Point p) {
        end_ = p;
        changed();
    }
    Type type() const { return type_; }
    void setType(Type t) {
        type_ = t;
        changed();
    }
    void drawContent(graphics::GraphicsContext& ctx) const override;

  private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
    Type type_ = Type::axial;
};

// Draws its sublayers instanceCount times, each copy transformed by instanceTransform once more,
// instanceDelay later in its animations and, with instanceAlphaOffset, fainter than the last.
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

// While alive, layers report the presentation values of `seconds` ago (added to any outer delay):
// the renderer draws a replicator's copy i with i × instanceDelay.
class PresentationDelay {
  public:
    explicit PresentationDelay(double seconds);
    ~PresentationDelay();
    PresentationDelay(const PresentationDelay&) = delete;
    PresentationDelay& operator=(const PresentationDelay&) = delete;
    // The delay in force on this thread.
    static double current();

  private:
    double seconds_;
};

// Bumped by every visual change of a view or layer; hosts redraw when it moves.
std::uint64_t displayGeneration();
void markDisplayChanged();

} // namespace ui
