/*
 * Turns a series of numbers into chart layers and follows a finger over them. reloadData copies
 * the series from the data source and calls drawGraph, which finds the lowest and highest values
 * and rebuilds the contents of mainLayer_. xPosition and yPosition map a point to view
 * coordinates, and index goes the other way, from an x to the nearest point; drawing and touch
 * read-out share them, so both agree. The touch methods place long-lived read-out layers above
 * mainLayer_ and report to the delegate. After data_ changes, drawGraph has to run before
 * yPosition is used, because the value range is set there.
 */
#include "app/charts/KTGraphView.hpp"

#include "app/charts/GraphMarkerColors.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/interface-kit/FeedbackManager.hpp"
#include "platform/ui/GradientLayer.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ShapeLayer.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace {

const graphics::Color readoutBlue = graphics::Color::rgb(6 / 255.0, 104 / 255.0, 179 / 255.0, 0);
constexpr std::uint8_t selectionFeedback = 16;

// Compares coordinates exactly, without a tolerance. That is enough here because an unchanged
// read-out is computed again from the same numbers and gives identical doubles.
bool samePath(const graphics::Path& a, const graphics::Path& b) {
    const auto& x = a.elements();
    const auto& y = b.elements();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].op != y[i].op) return false;
        for (int k = 0; k < 3; ++k)
            if (x[i].p[k].x != y[i].p[k].x || x[i].p[k].y != y[i].p[k].y) return false;
    }
    return true;
}

graphics::Path segment(graphics::Point from, graphics::Point to) {
    graphics::Path p;
    p.moveTo(from);
    p.lineTo(to);
    return p;
}

void styleLine(ui::ShapeLayer& layer, double width, graphics::Color stroke) {
    layer.setLineWidth(width);
    layer.setStrokeColor(stroke);
    layer.setLineCap(graphics::LineCap::square);
}

} // namespace

KTGraphView::KTGraphView() : KTGraphView(ui::Rect{}) {}

// valueLineWidth_ starts at one device pixel instead of the header's 0.5: at a screen scale of 3
// it is a third of a point.
KTGraphView::KTGraphView(ui::Rect frame)
    : ui::View(frame), mainLayer_(std::make_shared<ui::Layer>()), lineStrokeColor_(graphics::Color::black()),
      pointFillColor_(graphics::Color::white(1)), pointStrokeColor_(graphics::Color::black()),
      curveFillColor_(graphics::Color::black()), touchLine_(std::make_shared<ui::ShapeLayer>()),
      touchLineStrokeColor_(readoutBlue), touchLineTopLeft_(std::make_shared<ui::ShapeLayer>()),
      touchLineTopRight_(std::make_shared<ui::ShapeLayer>()), valueLine_(std::make_shared<ui::ShapeLayer>()),
      valueLineStrokeColor_(graphics::Color::white(2.0 / 3.0)),
      valueLineWidth_(1.0 / ui::Screen::main().scale), touchPoint_(std::make_shared<ui::ShapeLayer>()),
      touchPointStrokeColor_(readoutBlue), touchPointFillColor_(graphics::Color::rgb(0, 0, 0, 0)),
      maxData_(std::numeric_limits<double>::min()), minData_(std::numeric_limits<double>::min()) {
    setUp();
}

void KTGraphView::setUp() {
    // Markers and read-out lines may reach past the bounds.
    setClipsToBounds(false);
    layer().setMasksToBounds(false);
    // Added at construction, so the read-out layers that a touch adds later come after it and lie
    // above the drawing.
    layer().addSublayer(mainLayer_);
    setExclusiveTouch(true);
}

// Mean distance between neighbouring points, or 0 for fewer than two, which avoids dividing by
// zero. Four points on a plot 300 wide stand 100 apart. The result can be negative when the insets
// exceed the width, so index tests for a positive step.
double KTGraphView::step() const {
    if (data_.size() < 2) return 0;
    double plotWidth = bounds().size.width - leftInset_ - rightInset_ - pointSize_;
    return plotWidth / static_cast<double>(data_.size() - 1);
}

double KTGraphView::xPosition(int index) const {
    const double left = leftInset_ + pointSize_ / 2;
    // Falls back to even spacing unless there is exactly one x value per point. A negative index
    // becomes a huge unsigned number, fails the range test and also takes the fallback.
    if (xValues_.size() == data_.size() && data_.size() >= 2 &&
        static_cast<std::size_t>(index) < data_.size()) {
        // Placed by the owner's x values: a gap in the dates stays a gap.
        const double span = xValues_.back() - xValues_.front();
        // Equal, descending or non-finite end values give no usable scale. With x values 0, 1 and
        // 4 on a plot 400 wide, the fractions 0, 0.25 and 1 put the points at 0, 100 and 400 from
        // the left.
        if (span > 0 && std::isfinite(span)) {
            const double fraction = (xValues_[static_cast<std::size_t>(index)] - xValues_.front()) / span;
            if (std::isfinite(fraction))
                return left + fraction * step() * static_cast<double>(data_.size() - 1);
        }
    }
    return left + index * step();
}

double KTGraphView::yPosition(double value) const {
    double plotHeight = bounds().size.height - topInset_ - bottomInset_ - pointSize_;
    double range = maxData_ - minData_;
    // A flat series has no range to divide by and takes the middle. With a plot height of 100, a
    // top inset of 4 and values from 10 to 20, the value 20 lands at y 4, 15 at 54 and 10 at 104,
    // since y grows downwards.
    double fraction = range > 0 && std::isfinite(range) ? (value - minData_) / range : 0.5;
    if (!std::isfinite(fraction)) fraction = 0.5;
    return topInset_ + pointSize_ / 2 + plotHeight * (1 - fraction);
}

int KTGraphView::index(double forX) const {
    // Writing the test as a negation also catches a NaN step. An empty series gets 0 too, so
    // callers must check the result against data_.size() before using it.
    if (data_.size() < 2 || !(step() > 0) || !std::isfinite(forX)) return 0;
    // The point nearest to x; the later of two equally near (halves round up).
    int nearest = 0;
    double distance = std::fabs(forX - xPosition(0));
    // Scans all points instead of dividing by step(), because x values may space them unevenly.
    // With points at 0, 100 and 200, x = 150 is 50 from both of the last two, and the <= picks
    // index 2.
    for (int i = 1; i < static_cast<int>(data_.size()); ++i) {
        const double d = std::fabs(forX - xPosition(i));
        if (d <= distance) nearest = i, distance = d;
    }
    return nearest;
}

graphics::Path KTGraphView::valueLinePath(double atX) const {
    int i = index(atX);
    // With no data, index still answers 0; the size check then keeps data_ from being read and
    // leaves the line at y 0.
    double y = static_cast<std::size_t>(i) < data_.size() ? yPosition(data_[i]) : 0;
    return segment({0, y}, {bounds().size.width, y});
}

graphics::Path KTGraphView::touchPointPath(double atX) const {
    int i = index(atX);
    graphics::Point centre{0, 0};
    if (static_cast<std::size_t>(i) < data_.size()) centre = {xPosition(i), yPosition(data_[i])};
    // The oval is given by its top-left corner, so half the size is taken off to centre it on the
    // point.
    return graphics::Path::oval({{centre.x - touchPointSize_ / 2, centre.y - touchPointSize_ / 2},
                                 {touchPointSize_, touchPointSize_}});
}

void KTGraphView::reloadData() {
    auto source = dataSource();
    // Without a data source the previous series and its layers stay as they are.
    if (!source) {
        setNeedsDisplay();
        return;
    }
    // A negative count is treated as an empty series; cast to an unsigned size it would ask
    // reserve for an enormous amount.
    int count = std::max(0, source->numberOfPointsIn(*this));
    std::vector<double> values, xs;
    values.reserve(static_cast<std::size_t>(count));
    // When the source gives no x values, xs stays empty, its size no longer matches the data, and
    // xPosition spaces the points evenly.
    const bool placed = source->respondsTo(KTGraphViewDataSource::Op::xValue);
    for (int i = 0; i < count; ++i) {
        values.push_back(source->graphViewYValue(*this, i));
        if (placed) xs.push_back(source->graphViewXValue(*this, i));
    }
    // Both vectors are replaced only after the last callback, so a data source that looks at the
    // view while answering still sees the old series whole.
    data_ = std::move(values);
    xValues_ = std::move(xs);
    drawGraph();
    setNeedsDisplay();
}

void KTGraphView::drawGraph() {
    if (data_.empty()) return;
    // Each layer is held while it leaves: the list's pointer is its last owner.
    while (!mainLayer_->sublayers().empty()) {
        auto last = mainLayer_->sublayers().back();
        last->removeFromSuperlayer();
    }
    mainLayer_->setFrame(bounds());

    // Has to come before the first yPosition call below, which scales by these two members.
    auto [lo, hi] = std::minmax_element(data_.begin(), data_.end());
    minData_ = *lo;
    maxData_ = *hi;
    curveControlOffset_ = step() / 2;

    graphics::Path outline;
    graphics::Point first{xPosition(0), yPosition(data_[0])};
    outline.moveTo(first);
    graphics::Point previous = first;
    for (std::size_t i = 1; i < data_.size(); ++i) {
        graphics::Point p{xPosition(static_cast<int>(i)), yPosition(data_[i])};
        // Both control points sit midway in x, each at the height of its own end, so the curve
        // leaves and arrives level and never overshoots either value. From (0, 10) to (100, 50)
        // they are (50, 10) and (50, 50).
        const double half = (p.x - previous.x) / 2;
        if (curveLines_)
            outline.curveTo(p, {previous.x + half, previous.y}, {p.x - half, p.y});
        else
            outline.lineTo(p);
        previous = p;
    }
    // Down to the bottom edge of the bounds, along it and back up to the first point.
    double bottom = bounds().origin.y + bounds().size.height;
    outline.lineTo({previous.x, bottom});
    outline.lineTo({first.x, bottom});
    outline.lineTo(first);

    auto fill = std::make_shared<ui::ShapeLayer>();
    fill->setPath(outline);
    fill->setFillColor(curveFillColor_);
    fill->setStrokeColor(lineStrokeColor_);
    fill->setLineWidth(lineStrokeWidth_);
    mainLayer_->addSublayer(fill);

    auto gradient = std::make_shared<ui::GradientLayer>();
    gradient->setStartPoint({1, 0});
    gradient->setEndPoint({1, 1});
    gradient->setFrame(bounds());
    // Both stops have the same colour, so the gradient paints one even tone inside the masked
    // outline.
    gradient->setColors({curveFillColor_, curveFillColor_});
    auto mask = std::make_shared<ui::ShapeLayer>();
    // The mask starts at zero because it is placed within the gradient layer, not within the view.
    mask->setFrame({{0, 0}, bounds().size});
    mask->setPath(outline);
    mask->setFillColor(curveFillColor_);
    gradient->setMask(mask);
    mainLayer_->addSublayer(gradient);

    auto marker = [&](double value, graphics::Color colour) {
        // Exact comparison works because the value was copied out of data_. The first match gets
        // the dot; a NaN equals nothing, so it gets none.
        auto found = std::find(data_.begin(), data_.end(), value);
        if (found == data_.end()) return;
        int i = static_cast<int>(found - data_.begin());
        graphics::Point p{xPosition(i), yPosition(value)};
        double t = touchPointSize_;
        auto dot = std::make_shared<ui::ShapeLayer>();
        dot->setLineWidth(pointStrokeWidth_);
        dot->setFillColor(colour);
        dot->setStrokeColor(colour);
        // Half of touchPointSize_ across and raised clear of the curve: at size 8 the dot is 4
        // wide and spans 16 to 12 points above its data point.
        dot->setPath(graphics::Path::oval({{p.x - t / 4, p.y - 2 * t}, {t / 2, t / 2}}));
        mainLayer_->addSublayer(dot);
    };
    marker(minData_, graphLowColor());
    // In a flat series both dots fall on the first point, and this one, added last, lies on top.
    marker(maxData_, graphHighColor());
}

void KTGraphView::layoutSubviews() {
    ui::View::layoutSubviews();
    setNeedsDisplay();
}

void KTGraphView::animatePathChange(const std::shared_ptr<ui::ShapeLayer>& layer, graphics::Path to,
                                    double duration) {
    // Moves that keep the same nearest point end here, so a running animation is not started
    // again.
    if (samePath(layer->path(), to)) return;
    ui::BasicAnimation change;
    change.keyPath = "path";
    change.fromPath = layer->path();
    change.toPath = to;
    change.duration = duration;
    change.timing = ui::BasicAnimation::Timing::easeOut;
    layer->addAnimation(std::move(change), pathChangeKey);
    // Set only after the old path has been stored as the start. The layer then holds the target at
    // once, so the next samePath test compares with the destination and not with a frame in
    // between.
    layer->setPath(std::move(to));
}

void KTGraphView::sendSelection(double x) {
    int i = index(x);
    if (static_cast<std::size_t>(i) >= data_.size()) return;
    auto d = delegate();
    // The delegate gets the x of the nearest point, not that of the finger. The locked pointer
    // keeps it alive during the call.
    if (d && d->respondsTo(KTGraphViewDelegate::Op::didSelect))
        d->graphViewDidSelect(*this, data_[i], i, xPosition(i));
}

void KTGraphView::touchesBegan(const std::vector<ui::Touch>& touches) {
    ui::View::touchesBegan(touches);
    if (touches.empty()) return;
    double x = touches.front().location(this).x;
    double height = bounds().size.height;

    // Styles are applied again at each touch-down, which is how changes made through setters that
    // request no redraw reach these layers.
    styleLine(*touchLine_, touchLineWidth_, touchLineStrokeColor_);
    touchLine_->setFillColor(graphics::Color::rgb(0, 0, 0, 0));
    touchLine_->setPath(segment({x, 0}, {x, height}));
    layer().addSublayer(touchLine_);

    styleLine(*valueLine_, valueLineWidth_, valueLineStrokeColor_);
    valueLine_->setLineDashPattern({5, 5});
    // Set directly, without animation, so a new touch does not slide in from where the last one
    // ended.
    valueLine_->setPath(valueLinePath(x));
    layer().addSublayer(valueLine_);

    FeedbackManager::shared().play(selectionFeedback);

    touchPoint_->setLineWidth(touchPointStrokeWidth_);
    touchPoint_->setFillColor(touchPointFillColor_);
    touchPoint_->setStrokeColor(touchPointStrokeColor_);
    touchPoint_->setPath(touchPointPath(x));
    layer().addSublayer(touchPoint_);

    if (touchLineShowAcrossTop_) {
        styleLine(*touchLineTopLeft_, touchLineWidth_, touchLineStrokeColor_);
        // Short stubs give the animations below a path to grow from.
        touchLineTopLeft_->setPath(segment({x, 0}, {x - 10, 0}));
        styleLine(*touchLineTopRight_, touchLineWidth_, touchLineStrokeColor_);
        touchLineTopRight_->setPath(segment({x + 1, 0}, {x + 10, 0}));
        layer().addSublayer(touchLineTopLeft_);
        layer().addSublayer(touchLineTopRight_);
        double width = bounds().size.width;
        // The durations are divided by the width; without one, the stubs simply stay.
        if (width > 0) {
            animatePathChange(touchLineTopLeft_, segment({x + 1, 0}, {leftInset_, 0}),
                              0.55 * (width - (x + 1)) / width);
            animatePathChange(touchLineTopRight_, segment({x, 0}, {width - rightInset_, 0}),
                              0.55 * x / width);
        }
    }
    sendSelection(x);
}

void KTGraphView::touchesMoved(const std::vector<ui::Touch>& touches) {
    ui::View::touchesMoved(touches);
    if (touches.empty()) return;
    double x = touches.front().location(this).x;
    auto line = segment({x, 0}, {x, bounds().size.height});
    // The vertical line follows the finger directly, while the value line and circle ease towards
    // the nearest point.
    if (!samePath(touchLine_->path(), line)) touchLine_->setPath(line);
    animatePathChange(valueLine_, valueLinePath(x));
    animatePathChange(touchPoint_, touchPointPath(x));
    sendSelection(x);
}

// Serves both a finished and a cancelled touch, so the delegate hears the end in either case. The
// layers only leave the view; the members keep them for the next touch.
void KTGraphView::endTouch() {
    touchLine_->removeFromSuperlayer();
    touchPoint_->removeFromSuperlayer();
    valueLine_->removeFromSuperlayer();
    if (touchLineShowAcrossTop_) {
        touchLineTopRight_->removeFromSuperlayer();
        touchLineTopLeft_->removeFromSuperlayer();
    }
    auto d = delegate();
    if (d && d->respondsTo(KTGraphViewDelegate::Op::touchesEnded)) d->graphViewTouchesEnded(*this);
}

void KTGraphView::touchesEnded(const std::vector<ui::Touch>& touches) {
    ui::View::touchesEnded(touches);
    endTouch();
}

void KTGraphView::touchesCancelled(const std::vector<ui::Touch>& touches) {
    ui::View::touchesCancelled(touches);
    endTouch();
}
