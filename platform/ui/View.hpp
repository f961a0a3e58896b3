#pragma once
// Views: a retained tree of rectangles with geometry (frame, bounds, centre, transform), looks
// (background, corners, border, shadow, alpha, clipping, masks), accessibility, hit testing,
// safe areas and margins, layout (constraints and layoutSubviews) and gesture recognisers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Interaction.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/LayoutAnchors.hpp"
#include "platform/ui/LayoutChanges.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/PointerInteraction.hpp"
#include "platform/ui/Responder.hpp"
#include "platform/ui/Traits.hpp"

namespace ui {

class GestureRecognizer;
class LayoutSystem;
class ViewController;
class Window;

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center, top, bottom, left, right };

enum AutoresizingMask : unsigned {
    autoresizingNone = 0,
    flexibleLeftMargin = 1,
    flexibleWidth = 2,
    flexibleRightMargin = 4,
    flexibleTopMargin = 8,
    flexibleHeight = 16,
    flexibleBottomMargin = 32,
};

// A class's name as written ("SettingsVC", "ui::AlertController").
std::string typeName(const std::type_info& type);

class View : public Responder, public LayoutAnchors<View> {
  public:
    static constexpr double noIntrinsicMetric = -1;

    View();
    explicit View(Rect frame);
    ~View() override;

    // Geometry. The frame is derived from centre, bounds size and transform.
    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(AffineTransform t);

    // Looks.
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> color);
    // Inherited from the superview when not set; the system blue at the top.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    virtual void tintColorDidChange() {}
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    Layer& layer() { return *layer_; }
    const Layer& layer() const { return *layer_; }
    std::shared_ptr<Layer> layerPointer() const { return layer_; }
    // A view whose alpha masks this one.
    std::shared_ptr<View> maskView() const { return mask_; }
    void setMaskView(std::shared_ptr<View> mask);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    UserInterfaceStyle overrideUserInterfaceStyle() const { return overrideStyle_; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle s);

    // Interaction and accessibility.
    bool isUserInteractionEnabled() const { return userInteraction_; }
    void setUserInteractionEnabled(bool e) { userInteraction_ = e; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string s) { accessibilityLabel_ = std::move(s); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string s) { accessibilityIdentifier_ = std::move(s); }
    const std::string& accessibilityValue() const { return accessibilityValue_; }
    void setAccessibilityValue(std::string s) { accessibilityValue_ = std::move(s); }
    const std::string& accessibilityHint() const { return accessibilityHint_; }
    void setAccessibilityHint(std::string s) { accessibilityHint_ = std::move(s); }
    virtual bool isAccessibilityElement() const { return accessibilityElement_.value_or(false); }
    void setIsAccessibilityElement(bool e) { accessibilityElement_ = e; }
    // The text the screen reader reads: the label, else the view's own text (labels, buttons).
    virtual std::string accessibilityText() const { return accessibilityLabel_; }

    // Hierarchy.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendant(const View* of) const;
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<View> viewWithAccessibilityIdentifier(const std::string& identifier);
    // The window the view is in, if any.
    Window* window() const;
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* /*subview*/) {}
    virtual void willRemoveSubview(View* /*subview*/) {}

    // Coordinates.
    Point convertPointTo(Point p, const View* to) const;
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(const Rect& r, const View* to) const;
    Rect convertRectFrom(const Rect& r, const View* from) const;

    // Hit testing: the deepest visible, interactive view that contains the point (in this view's
    // coordinates).
    virtual std::shared_ptr<View> hitTest(Point p);
    virtual bool pointInside(Point p) const;

    // Layout. setNeedsLayout asks for layoutSubviews in the next pass.
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual void layoutSubviews();
    virtual Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
    void invalidateIntrinsicContentSize();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The size constraints and intrinsic content give the view (fitting size), as far as known.
    Size systemLayoutSizeFitting(Size target) const;
    // The first baseline, from the top (labels, buttons); none for other views.
    virtual std::optional<double> firstBaselineFromTop() const { return std::nullopt; }
    // The view in layout messages: its accessibility identifier, else its class.
    std::string layoutName() const;
    EdgeInsets safeAreaInsets() const;
    virtual void safeAreaInsetsDidChange() {}
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(EdgeInsets m);
    bool insetsLayoutMarginsFromSafeArea() const { return marginsFromSafeArea_; }
    void setInsetsLayoutMarginsFromSafeArea(bool v) {
        marginsFromSafeArea_ = v;
        LayoutChanges::planChanged();
        setNeedsLayout();
    }
    bool preservesSuperviewLayoutMargins() const { return preservesMargins_; }
    void setPreservesSuperviewLayoutMargins(bool v) { preservesMargins_ = v; }
    unsigned autoresizingMask() const { return autoresizing_; }
    void setAutoresizingMask(unsigned m) { autoresizing_ = m; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translates_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool v);
    double contentHuggingPriority(LayoutAxis axis) const { return hugging_[axis == LayoutAxis::vertical]; }
    void setContentHuggingPriority(double p, LayoutAxis axis) {
        hugging_[axis == LayoutAxis::vertical] = p;
        LayoutChanges::planChanged();
        setNeedsLayout();
    }
    double contentCompressionResistancePriority(LayoutAxis axis) const {
        return resistance_[axis == LayoutAxis::vertical];
    }
    void setContentCompressionResistancePriority(double p, LayoutAxis axis) {
        resistance_[axis == LayoutAxis::vertical] = p;
        LayoutChanges::planChanged();
        setNeedsLayout();
    }

    // Constraints held by this view (those whose items' nearest common ancestor it is).
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(std::shared_ptr<LayoutConstraint> c);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& c);
    LayoutAnchor firstBaselineAnchor() { return anchor(LayoutAttribute::firstBaseline); }
    LayoutAnchor lastBaselineAnchor() { return anchor(LayoutAttribute::lastBaseline); }
    LayoutGuide& safeAreaLayoutGuide();
    LayoutGuide& layoutMarginsGuide();
    void addLayoutGuide(std::shared_ptr<LayoutGuide> guide);
    const std::vector<std::shared_ptr<LayoutGuide>>& layoutGuides() const { return guides_; }

    // Drawing: custom content drawn in the bounds after background and layers.
    virtual void draw(graphics::GraphicsContext& ctx, const Rect& rect);
    void setNeedsDisplay() { markDisplayChanged(); }

    // Gestures and interactions.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    void addInteraction(std::shared_ptr<Interaction> interaction);
    const std::vector<std::shared_ptr<Interaction>>& interactions() const { return interactions_; }
    // The pointer, no button held, moved to `location` over the view (bounds coordinates), or left
    // it (none). Views with a look of their own under the pointer answer it.
    virtual void pointerHovered(std::optional<Point> /*location*/) {}
    // The pointer's shape that content the view draws itself (not its subviews) gives at `point`
    // (bounds coordinates): none by default; a view hosting other content answers for it.
    virtual std::optional<PointerStyle> contentPointerStyle(Point point);

    // Traits come from the window (and overrides on the way).
    virtual TraitCollection traitCollection() const;
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) {}

    // Presentation values: what is on screen while animations run.
    Point presentationCenter() const;
    Rect presentationBounds() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    std::optional<Color> presentationBackgroundColor() const;
    void removeAllAnimations();

    // Animations of the animatable properties (centre, bounds, frame, alpha, transform,
    // background colour) set inside `animations`, timed on the run-loop clock. The completion
    // runs once: finished = false when the animations were removed before their end.
    static void animate(double duration, double delay, unsigned options, std::function<void()> animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool)> completion = {});
    static void animateSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                              unsigned options, std::function<void()> animations,
                              std::function<void(bool)> completion = {});
    static void animateKeyframes(double duration, double delay, unsigned options,
                                 std::function<void()> animations, std::function<void(bool)> completion = {});
    // Inside animateKeyframes: times relative to the whole (0...1).
    static void addKeyframe(double relativeStartTime, double relativeDuration,
                            std::function<void()> animations);
    static void transition(View& view, double duration, unsigned options, std::function<void()> animations,
                           std::function<void(bool)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& actions);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);

    // The controller whose root view this is.
    std::shared_ptr<ViewController> owningViewController() const { return controller_.lock(); }
    // The nearest controller up the chain.
    std::shared_ptr<ViewController> enclosingViewController() const;

    std::shared_ptr<Responder> nextResponder() const override;

    template <class T> std::shared_ptr<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }
    std::shared_ptr<View> selfView() { return std::static_pointer_cast<View>(shared_from_this()); }

  protected:
    LayoutAnchor anchor(LayoutAttribute a) { return LayoutAnchor(LayoutItem{weakSelf(), {}}, a); }
    std::weak_ptr<View> weakSelf() { return std::static_pointer_cast<View>(shared_from_this()); }
    // Views with layout of their own (stacks) place these subviews; constraints leave them alone.
    virtual bool placesSubviewsItself() const { return false; }

  private:
    friend class ViewController;
    friend class Window;
    friend class LayoutEngine;
    friend class LayoutSystem;
    friend class LayoutAnchors<View>;
    friend class LayoutConstraint;
    void setWindowRecursively(Window* window);
    void applyAutoresizing(Size oldSize);
    void markSubtreeNeedsLayout();
    void takePendingLayout(std::vector<std::shared_ptr<View>>& out);
    // The frame as a solve places it (not a change the next solve must read).
    void placeFrame(Rect frame, bool byHand);
    void moveCenter(Point center, bool byHand);
    void resizeBounds(Rect bounds, bool byHand);
    void notifyTraitChange(const TraitCollection& previous);

    // What every layout pass reads sits together (the pass walks the whole tree).
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    int layoutIndex_ = -1; // the view's place in the last solve that walked it
    bool translates_ = true;
    bool hidden_ = false;
    bool needsLayout_ = true;
    bool descendantNeedsLayout_ = false; // some view below needs layout
    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    double hugging_[2] = {LayoutPriority::defaultLow, LayoutPriority::defaultLow};
    double resistance_[2] = {LayoutPriority::defaultHigh, LayoutPriority::defaultHigh};
    double alpha_ = 1;
    std::optional<Color> background_;
    std::optional<Color> tint_;
    std::shared_ptr<Layer> layer_;
    std::shared_ptr<View> mask_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    bool opaque_ = true;
    int tag_ = 0;
    UserInterfaceStyle overrideStyle_ = UserInterfaceStyle::unspecified;
    bool userInteraction_ = true;
    bool exclusiveTouch_ = false;
    std::string accessibilityLabel_, accessibilityIdentifier_, accessibilityValue_, accessibilityHint_;
    std::optional<bool> accessibilityElement_;
    std::weak_ptr<View> superview_;
    Window* window_ = nullptr;
    EdgeInsets layoutMargins_{8, 8, 8, 8};
    bool marginsFromSafeArea_ = true;
    bool preservesMargins_ = false;
    unsigned autoresizing_ = autoresizingNone;
    std::shared_ptr<LayoutGuide> safeAreaGuide_, marginsGuide_;
    std::vector<std::shared_ptr<LayoutGuide>> guides_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<Interaction>> interactions_;
    std::weak_ptr<ViewController> controller_;
    // The system a root keeps between solves.
    std::unique_ptr<LayoutSystem> layoutSystem_;
    // The last fitting size, kept while nothing that layout reads has changed (nested stacks
    // ask for their views' sizes many times in one pass).
    struct Fitting {
        std::uint64_t measures = ~std::uint64_t{0};
        Size target, size;
    };
    mutable Fitting fitting_;
};

// Builds a view with a frame; `make<Label>()` and the like read better than make_shared chains.
template <class T = View, class... Args> std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace ui
