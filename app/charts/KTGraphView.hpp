#pragma once
// The rate-history chart: a series drawn as a smooth curve (or a polyline) with the area below it
// filled, dots on the first lowest and highest values, and a read-out (vertical touch line, dashed
// value line, circle on the nearest point) while a finger is down. Drawn with layers only; main
// thread only.
//
// Points stand evenly spaced, or by the x values the data source gives (dates: a gap in the series
// shows as one). A series of one value stands at the left edge, a flat series at mid-height, and a
// plot with no width reads out index 0: no position is ever NaN.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/charts/KTGraphViewDataSource.hpp"
#include "app/charts/KTGraphViewDelegate.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/ShapeLayer.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/View.hpp"

class KTGraphView : public ui::View {
  public:
    KTGraphView();
    explicit KTGraphView(ui::Rect frame);

    const std::shared_ptr<ui::Layer>& mainLayer() const { return mainLayer_; }

#define KT_GRAPH_PROPERTY(Type, name, Setter, redraws)                                                       \
    Type name() const {                                                                                      \
        return name##_;                                                                                      \
    }                                                                                                        \
    void Setter(Type v) {                                                                                    \
        name##_ = v;                                                                                         \
        if (redraws) setNeedsDisplay();                                                                      \
    }
    KT_GRAPH_PROPERTY(graphics::Color, lineStrokeColor, setLineStrokeColor, true)
    KT_GRAPH_PROPERTY(double, lineStrokeWidth, setLineStrokeWidth, true)
    KT_GRAPH_PROPERTY(double, pointSize, setPointSize, true)
    KT_GRAPH_PROPERTY(graphics::Color, pointFillColor, setPointFillColor, true)
    KT_GRAPH_PROPERTY(graphics::Color, pointStrokeColor, setPointStrokeColor, true)
    KT_GRAPH_PROPERTY(double, pointStrokeWidth, setPointStrokeWidth, true)
    KT_GRAPH_PROPERTY(graphics::Color, curveFillColor, setCurveFillColor, false)
    KT_GRAPH_PROPERTY(bool, curveLines, setCurveLines, true)
    KT_GRAPH_PROPERTY(graphics::Color, touchLineStrokeColor, setTouchLineStrokeColor, false)
    KT_GRAPH_PROPERTY(double, touchLineWidth, setTouchLineWidth, false)
    KT_GRAPH_PROPERTY(bool, touchLineShowAcrossTop, setTouchLineShowAcrossTop, false)
    KT_GRAPH_PROPERTY(graphics::Color, valueLineStrokeColor, setValueLineStrokeColor, false)
    KT_GRAPH_PROPERTY(double, valueLineWidth, setValueLineWidth, false)
    KT_GRAPH_PROPERTY(double, touchPointSize, setTouchPointSize, false)
    KT_GRAPH_PROPERTY(graphics::Color, touchPointStrokeColor, setTouchPointStrokeColor, false)
    KT_GRAPH_PROPERTY(double, touchPointStrokeWidth, setTouchPointStrokeWidth, false)
    KT_GRAPH_PROPERTY(graphics::Color, touchPointFillColor, setTouchPointFillColor, false)
    KT_GRAPH_PROPERTY(double, leftInset, setLeftInset, true)
    KT_GRAPH_PROPERTY(double, rightInset, setRightInset, true)
    KT_GRAPH_PROPERTY(double, topInset, setTopInset, true)
    KT_GRAPH_PROPERTY(double, bottomInset, setBottomInset, true)
#undef KT_GRAPH_PROPERTY
    // Overwritten by every draw: half the mean distance between neighbouring points (each curve
    // segment's control points stand half its own width from its ends).
    double curveControlOffset() const {
        return curveControlOffset_;
    }

    const std::vector<double>& data() const {
        return data_;
    }
    void setData(std::vector<double> data) {
        data_ = std::move(data);
        xValues_.clear();
    }
    // Each point's x value from the data source; empty when it gives none (evenly spaced points).
    const std::vector<double>& xValues() const {
        return xValues_;
    }
    double maxData() const {
        return maxData_;
    }
    double minData() const {
        return minData_;
    }
    std::shared_ptr<KTGraphViewDelegate> delegate() const {
        return delegate_.lock();
    }
    void setDelegate(std::weak_ptr<KTGraphViewDelegate> d) {
        delegate_ = std::move(d);
    }
    std::shared_ptr<KTGraphViewDataSource> dataSource() const {
        return dataSource_.lock();
    }
    void setDataSource(std::weak_ptr<KTGraphViewDataSource> d) {
        dataSource_ = std::move(d);
    }

    // Asks the data source for the series, then draws it.
    virtual void reloadData();
    // Rebuilds the layers of mainLayer from data; an empty series leaves the last drawing.
    virtual void drawGraph();
    virtual double yPosition(double value) const;
    virtual double xPosition(int index) const;
    virtual int index(double forX) const;
    virtual graphics::Path valueLinePath(double atX) const;
    virtual graphics::Path touchPointPath(double atX) const;

    // The read-out layers (in the view's layer while a finger is down).
    const std::shared_ptr<ui::ShapeLayer>& touchLine() const {
        return touchLine_;
    }
    const std::shared_ptr<ui::ShapeLayer>& touchLineTopLeft() const {
        return touchLineTopLeft_;
    }
    const std::shared_ptr<ui::ShapeLayer>& touchLineTopRight() const {
        return touchLineTopRight_;
    }
    const std::shared_ptr<ui::ShapeLayer>& valueLine() const {
        return valueLine_;
    }
    const std::shared_ptr<ui::ShapeLayer>& touchPoint() const {
        return touchPoint_;
    }
    // The key of a read-out layer's running path change.
    static constexpr const char* pathChangeKey = "change path";

    void layoutSubviews() override;
    void touchesBegan(const std::vector<ui::Touch>& touches) override;
    void touchesMoved(const std::vector<ui::Touch>& touches) override;
    void touchesEnded(const std::vector<ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<ui::Touch>& touches) override;

  protected:
    void animatePathChange(const std::shared_ptr<ui::ShapeLayer>& layer, graphics::Path to,
                           double duration = 0.15);

  private:
    void setUp();
    double step() const;
    void sendSelection(double x);
    void endTouch();

    std::shared_ptr<ui::Layer> mainLayer_;
    graphics::Color lineStrokeColor_;
    double lineStrokeWidth_ = 1;
    double pointSize_ = 0;
    graphics::Color pointFillColor_;
    graphics::Color pointStrokeColor_;
    double pointStrokeWidth_ = 1;
    graphics::Color curveFillColor_;
    bool curveLines_ = true;
    double curveControlOffset_ = 20;
    std::shared_ptr<ui::ShapeLayer> touchLine_;
    graphics::Color touchLineStrokeColor_;
    double touchLineWidth_ = 1;
    bool touchLineShowAcrossTop_ = false;
    std::shared_ptr<ui::ShapeLayer> touchLineTopLeft_;
    std::shared_ptr<ui::ShapeLayer> touchLineTopRight_;
    std::shared_ptr<ui::ShapeLayer> valueLine_;
    graphics::Color valueLineStrokeColor_;
    double valueLineWidth_ = 0.5;
    std::shared_ptr<ui::ShapeLayer> touchPoint_;
    double touchPointSize_ = 8;
    graphics::Color touchPointStrokeColor_;
    double touchPointStrokeWidth_ = 1;
    graphics::Color touchPointFillColor_;
    double leftInset_ = 0;
    double rightInset_ = 0;
    double topInset_ = 4;
    double bottomInset_ = 4;
    std::vector<double> data_;
    std::vector<double> xValues_;
    double maxData_;
    double minData_;
    std::weak_ptr<KTGraphViewDelegate> delegate_;
    std::weak_ptr<KTGraphViewDataSource> dataSource_;
};
