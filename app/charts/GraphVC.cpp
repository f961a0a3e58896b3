/*
 * Shows the rate history of one currency pair: it asks the rate service for the series, filters it
 * and feeds it to the graph and the labels. viewDidLoad fills the labels, connects the graph and
 * then sends the request; the answer comes back through chartDataReceived, which posts to the main
 * run loop either showChartValues or showUnsupported. The graph pulls its points from chartData_
 * through the data source methods, so that vector has to be replaced before reloadData is called.
 * One lazily built number formatter serves the labels and the touch read-out, and updateRateLabels
 * sets its precision once the graph knows its extremes. Closures handed to the run loop, the
 * service or a button hold the controller weakly and do nothing once it is gone.
 */
#include "app/charts/GraphVC.hpp"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

#include "app/charts/GraphFeedbackMail.hpp"
#include "app/charts/GraphMarkerColors.hpp"
#include "app/charts/GraphVCInterface.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ViewControllerTheme.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform//foundation/Locale.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace {

using graphics::Color;
using graphics::Font;
using graphics::FontWeight;

// Without white space and line ends at both ends: the Unicode ones, so also the no-break spaces
// that formatters put beside an empty currency symbol.
std::string trimmed(const std::string& s) {
    const auto text = icu::UnicodeString::fromUTF8(s);
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end && u_isUWhiteSpace(text.char32At(start)))
        start = text.moveIndex32(start, 1);
    // Both loops step by whole code points, not UTF-16 units, so a character stored as a surrogate
    // pair is never cut in half. The end index is exclusive, hence the look at the code point
    // before it.
    while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1))))
        end = text.moveIndex32(end, -1);
    std::string out;
    // The temporary substring only refers to the buffer of text, so it is converted while text is
    // still alive.
    text.tempSubStringBetween(start, end).toUTF8String(out);
    return out;
}

// The system font at a size scaled for the body style; heavier with Bold Text.
Font bodyFont(double size, FontWeight normal, FontWeight bold) {
    return Font::systemFont(graphics::FontMetrics::body().scaledValue(size),
                            graphics::isBoldTextEnabled() ? bold : normal);
}

// A rate's day is a calendar day, stored as a moment of that day in UTC: it is printed in UTC, so
// it reads the same day in every time zone.
std::string dayText(foundation::Date date) {
    UErrorCode status = U_ZERO_ERROR;
    // The locale supplies the month's name, but the pattern fixes the order of day, month and year
    // for every language.
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("d MMMM yyyy"),
                                 icu::Locale(foundation::Locale::current().identifier().c_str()), status);
    // Callers get an empty text if ICU cannot build the format; the read-out then still shows the
    // value.
    if (U_FAILURE(status)) return {};
    format.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString out;
    // ICU counts milliseconds since 1970 and the date gives seconds: 86400 s becomes 86400000 ms,
    // which prints as 2 January 1970 in an English locale.
    format.format(date.timeIntervalSince1970() * 1000.0, out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

bool isLight() {
    return ThemeManager::effectiveThemeMode() == ThemeMode::light;
}

// A system symbol drawn into a bitmap in `color` at the size of the regular 16-point font, so the
// button keeps that colour.
graphics::Image symbolImage(const char* name, const Color& color) {
    // The symbol configuration is asked only for its point size, which becomes both sides of a
    // square bitmap; the renderer's scale makes it sharp on the current screen.
    const double size = ThemeManager::symbolConfiguration(ThemeManager::regularFont(16)).pointSize;
    return graphics::ImageRenderer(graphics::Size{size, size}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            ctx.drawSymbol(name, graphics::Rect{0, 0, size, size}, color);
        })
        .withRenderingMode(graphics::RenderingMode::alwaysOriginal);
}

} // namespace

GraphVC::GraphVC() : HKModalViewContoller("GraphVC") {
    // A function-local static is initialised once, so only the first instance ties the interface
    // name to its builder. The base constructor has already run with that name by then, but the
    // object's own view has still to be built by the registered function.
    static const bool registered = [] {
        ui::InterfaceFile::add<GraphVC>("GraphVC", &GraphVCInterface::build);
        return true;
    }();
    (void)registered;
}

// The text is worked out on the first call and kept for the life of the controller, the "N/A"
// fallback included. Both currencies therefore have to be set before setupLabels makes that first
// call. The fallback stands when the service, its latest data, a currency or the rate itself is
// absent.
const std::string& GraphVC::currentExchangeRate() {
    if (!currentExchangeRate_) {
        std::string text = foundation::T("N/A");
        auto forex = KTCurrencyManager::shared().forex();
        auto latest = forex ? forex->latestExchangeData() : nullptr;
        if (latest && inputCurrencyObject_ && outputCurrencyObject_) {
            if (auto rate = latest->getExchangeRate(inputCurrencyObject_->code, outputCurrencyObject_->code))
                text = formatted(*rate);
        }
        currentExchangeRate_ = text;
    }
    return *currentExchangeRate_;
}

// The output currency's code is read only when the formatter is built, so setting another output
// currency later does not reach it.
foundation::NumberFormatter& GraphVC::currencyFormatter() {
    if (!currencyFormatter_) {
        currencyFormatter_.emplace();
        currencyFormatter_->setNumberStyle(foundation::NumberFormatter::Style::currency);
        if (outputCurrencyObject_) currencyFormatter_->setCurrencyCode(outputCurrencyObject_->code);
        currencyFormatter_->setCurrencySymbol("");
    }
    return *currencyFormatter_;
}

// The low and high labels and the touch read-out all pass through here, so a change of fraction
// digits on the shared formatter shows in each of them from the next call on.
std::string GraphVC::formatted(double value) {
    return trimmed(currencyFormatter().string(value).value_or(""));
}

// The graph gets its data source before anything can ask it to reload, and the request goes out
// last, when the outlets are filled and styled. Until the answer arrives chartData_ is empty and
// the graph and the info row are transparent.
void GraphVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    std::string title = foundation::localizedCapitalized(foundation::T("History Chart"));
    setTitle(title);
    if (auto label = topbarTitleLabel()) label->setText(title);
    setupViews();
    setupGraphView();
    updateDefaultUI();
    setupAccessibility();
    if (auto status = outlets_.graphStatusLabel.lock()) {
        status->setAlpha(1);
        status->setText(foundation::localizedCapitalized(foundation::T("")));
    }
    if (auto info = outlets_.graphInfoView.lock()) info->setAlpha(0);
    // shared_from_this needs a controller that is already owned by a shared_ptr, so this works
    // here but would not in the constructor.
    std::weak_ptr<GraphVC> weak = std::static_pointer_cast<GraphVC>(shared_from_this());
    // The start of the spinner is posted before getChartData is called, so it is in the queue
    // ahead of the stop that the answer posts, even if the service answers at once.
    foundation::RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto spinner = self->outlets_.activityIndicatorView.lock()) {
            spinner->setHidden(false);
            spinner->startAnimating();
        }
    });
    auto forex = KTCurrencyManager::shared().forex();
    if (!forex || !inputCurrencyObject_ || !outputCurrencyObject_) return;
    // The completion holds the controller weakly: a slow answer does not keep a closed screen
    // alive and is simply dropped.
    forex->getChartData(inputCurrencyObject_->code, outputCurrencyObject_->code, 0, 6, "app",
                        [weak](KTForex::ChartResult result) {
                            if (auto self = weak.lock()) self->chartDataReceived(std::move(result));
                        });
}

// The reload is posted, so it runs after the appearance call has returned. It may come before the
// service's answer; numberOfPointsIn then reports 0 points.
void GraphVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    std::weak_ptr<GraphVC> weak = std::static_pointer_cast<GraphVC>(shared_from_this());
    foundation::RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->reloadGraph();
    });
}

// Runs from viewDidLoad and again at each theme refresh, so every step must be repeatable. Colours
// are set anew each time because symbolImage bakes the tint into the bitmap, which would otherwise
// keep the old theme's colour.
void GraphVC::updateDefaultUI() {
    if (auto image = topbarTitleImage()) image->setImage(std::nullopt);
    if (auto label = topbarTitleLabel()) label->setHidden(false);
    HKModalViewContoller::updateDefaultUI();
    Color tint = ThemeManager::tintColor();
    auto close = topbarCloseBtn(), other = topbarOtherBtn();
    auto* nav = navigationController();
    // Decides which of the two top bar buttons is shown. Without a navigation controller, or as
    // its only screen, there is nothing to go back to and the close button appears; with two
    // screens on the stack the back button appears instead.
    bool presented = !nav || nav->viewControllers().size() <= 1;
    if (other) {
        other->setTitle(std::string(), ui::stateNormal);
        other->setHidden(presented);
        if (!presented) {
            other->setImage(symbolImage("chevron.backward", tint), ui::stateNormal);
            // The previous handler is taken off before a new one is added. Without this each theme
            // refresh would add another, and a single tap would call backBtnTapped several times.
            // backTarget_ is -1 until the first handler has been added.
            other->removeTarget(backTarget_);
            std::weak_ptr<GraphVC> weak = std::static_pointer_cast<GraphVC>(shared_from_this());
            backTarget_ = other->addTarget(
                [weak](ui::Control&) {
                    if (auto self = weak.lock()) self->backBtnTapped();
                },
                ui::touchUpInside);
        }
    }
    if (close) {
        close->setTitle(std::string(), ui::stateNormal);
        close->setHidden(!presented);
        if (presented) close->setImage(symbolImage("xmark", tint), ui::stateNormal);
    }
    if (auto graph = outlets_.graphView.lock()) {
        // With a line width of zero the curve is shown by its fill alone; the touch line and the
        // value line have colours of their own below.
        graph->setLineStrokeWidth(0);
        if (isLight()) {
            graph->setCurveFillColor(ThemeManager::accentColor().withAlphaComponent(0.8));
            graph->setTouchLineStrokeColor(darker(tint));
            graph->setValueLineStrokeColor(Color::black());
        } else {
            graph->setCurveFillColor(darker(tint).withAlphaComponent(0.6));
            graph->setTouchLineStrokeColor(darker(tint));
            graph->setValueLineStrokeColor(tint);
        }
    }
    if (auto spinner = outlets_.activityIndicatorView.lock()) spinner->setColor(tint);
    if (auto button = outlets_.feedbackButton.lock()) button->setTintColor(tint);
}

void GraphVC::setupViews() {
    setupLabels();
    applyLabelStyles();
    setupFlags();
    // The corner radius alone does not cut the image, so clipping is switched on as well;
    // otherwise the flag's square corners would show.
    for (const auto& weak : {outlets_.inputCurrencyImageView, outlets_.outputCurrencyImageView}) {
        if (auto flag = weak.lock()) {
            flag->layer().setCornerRadius(2);
            flag->setClipsToBounds(true);
        }
    }
}

// Has to run after the interface is built and before the first touch, because it records where the
// read-out label starts.
void GraphVC::setupGraphView() {
    auto graph = outlets_.graphView.lock();
    if (!graph) return;
    auto self = std::static_pointer_cast<GraphVC>(shared_from_this());
    graph->setDataSource(std::static_pointer_cast<KTGraphViewDataSource>(self));
    graph->setDelegate(std::static_pointer_cast<KTGraphViewDelegate>(self));
    // Stays transparent until showChartValues has points to draw; showUnsupported makes it
    // transparent again.
    graph->setAlpha(0);
    if (auto touch = outlets_.graphTouchLabel.lock()) {
        touch->setText("");
        touch->setTextColor(isLight() ? ThemeManager::darkBaseColor() : Color::white(1));
    }
    // showTouchReadout overwrites this constraint's constant on each touch. The value from the
    // interface is kept here first, so every position is computed from the same origin and does
    // not drift from touch to touch.
    if (auto leading = outlets_.graphTouchLabelLeadingConstraint.lock())
        labelLeadingMarginInitialConstant_ = leading->constant();
    graph->setAccessibilityIdentifier("GraphView");
    // The chart's lowest line stays clear of the expand button in the sheet's corner.
    if (const auto& expand = expandBtn())
        graphAboveExpandBtn_ = graph->bottomAnchor().constraintLessThanOrEqualTo(expand->topAnchor(), -8);
}

// graphAboveExpandBtn_ is created inactive and is switched here, because the expand button can be
// shown or hidden after loading.
void GraphVC::viewDidLayoutSubviews() {
    HKModalViewContoller::viewDidLayoutSubviews();
    const bool shown = expandBtn() && !expandBtn()->isHidden();
    // Switching a constraint can itself cause another layout pass. Acting only on a real change
    // lets the layout settle instead of calling this method over and over.
    if (graphAboveExpandBtn_ && graphAboveExpandBtn_->isActive() != shown)
        graphAboveExpandBtn_->setActive(shown);
}

// The current rate comes from the service's latest data and is available at once; the highest and
// lowest depend on the series and are filled in later by updateRateLabels. A currency that is not
// set leaves its code label blank.
void GraphVC::setupLabels() {
    auto set = [](const std::weak_ptr<ui::Label>& weak, const std::string& text) {
        if (auto label = weak.lock()) label->setText(text);
    };
    set(outlets_.graphStatusLabel, foundation::T("Loading ..."));
    set(outlets_.currentTitleLabel, foundation::T("Current"));
    set(outlets_.highTitleLabel, foundation::T("High"));
    set(outlets_.lowTitleLabel, foundation::T("Low"));
    set(outlets_.inputCurrencyLabel, inputCurrencyObject_ ? inputCurrencyObject_->code : "");
    set(outlets_.outputCurrencyLabel, outputCurrencyObject_ ? outputCurrencyObject_->code : "");
    set(outlets_.currentNumberLabel, currentExchangeRate());
    set(outlets_.highNumberLabel, "");
    set(outlets_.lowNumberLabel, "");
}

// The text colour is chosen to contrast with the background of the current theme, white or the
// dark base colour.
void GraphVC::applyLabelStyles() {
    Color text = contrastingTextColor(isLight() ? Color::white(1) : ThemeManager::darkBaseColor());
    // An absent colour or font means "leave as it is": the code labels keep the fonts of the
    // interface, and the touch label keeps the colour set in setupGraphView until a read-out
    // replaces it.
    auto style = [](const std::weak_ptr<ui::Label>& weak, std::optional<Color> colour,
                    std::optional<Font> font) {
        auto label = weak.lock();
        if (!label) return;
        if (colour) label->setTextColor(*colour);
        if (font) label->setFont(*font);
    };
    style(outlets_.graphStatusLabel, text, bodyFont(14, FontWeight::medium, FontWeight::semibold));
    for (const auto& code :
         {outlets_.inputCurrencyLabel, outlets_.outputCurrencyLabel, outlets_.seperatorLabel})
        style(code, text, std::nullopt);
    style(outlets_.graphTouchLabel, std::nullopt, bodyFont(14, FontWeight::medium, FontWeight::semibold));
    for (const auto& caption : {outlets_.currentTitleLabel, outlets_.highTitleLabel, outlets_.lowTitleLabel})
        style(caption, text.withAlphaComponent(0.5), ThemeManager::scaledRegularFont(12, true));
    style(outlets_.currentNumberLabel, text, bodyFont(24, FontWeight::medium, FontWeight::semibold));
    style(outlets_.highNumberLabel, graphHighColor(), bodyFont(18, FontWeight::medium, FontWeight::semibold));
    style(outlets_.lowNumberLabel, graphLowColor(), bodyFont(18, FontWeight::medium, FontWeight::semibold));
    // The three numbers share one row and vary in length, so a long rate such as one with seven
    // decimals shrinks to its column.
    for (const auto& number :
         {outlets_.currentNumberLabel, outlets_.highNumberLabel, outlets_.lowNumberLabel})
        if (auto label = number.lock()) label->setAdjustsFontSizeToFitWidth(true);
}

void GraphVC::setupFlags() {
    if (auto view = outlets_.inputCurrencyImageView.lock(); view && inputCurrencyObject_)
        view->setImage(inputCurrencyObject_->FlagUIImage());
    if (auto view = outlets_.outputCurrencyImageView.lock(); view && outputCurrencyObject_)
        view->setImage(outputCurrencyObject_->FlagUIImage());
}

void GraphVC::setupAccessibility() {
    if (auto label = topbarTitleLabel()) label->setAccessibilityLabel(foundation::T("History Chart"));
    if (auto other = topbarOtherBtn()) other->setAccessibilityLabel(foundation::T("Help"));
    if (auto close = topbarCloseBtn()) close->setAccessibilityLabel(foundation::T("Close"));
    if (auto button = outlets_.feedbackButton.lock())
        button->setAccessibilityLabel(foundation::T("Feedback"));
}

void GraphVC::chartDataReceived(KTForex::ChartResult result) {
    // Runs on the rate service's queue: only the result and the codes are read here.
    std::weak_ptr<GraphVC> weak = std::static_pointer_cast<GraphVC>(shared_from_this());
    // The error is copied into the closure because the result is gone by the time the main run
    // loop gets to it.
    if (!result) {
        KTForexError error = result.error();
        foundation::RunLoop::main().post([weak, error] {
            if (auto self = weak.lock()) self->showUnsupported(error);
        });
        return;
    }
    // A result without rates for the output code turns into an empty list and continues as a chart
    // without points, not as an error.
    auto points = result.value()
                      .getChartRates(outputCurrencyObject_ ? outputCurrencyObject_->code : "")
                      .value_or(std::vector<KTChartValues>{});
    // This relies on the series being ordered from oldest to newest. 180 points become 179, a
    // single point leaves none, and the check keeps pop_back off an empty vector, where it would
    // be undefined behaviour.
    if (!points.empty()) points.pop_back(); // the newest point is today's partial day
    // The points are moved into the closure, so the service's queue has no further hold on them;
    // chartData_ itself is changed only on the main thread.
    foundation::RunLoop::main().post([weak, points = std::move(points)] {
        auto self = weak.lock();
        if (!self) return;
        self->showChartValues(points);
        if (auto spinner = self->outlets_.activityIndicatorView.lock()) {
            spinner->setHidden(true);
            spinner->stopAnimating();
        }
        if (auto status = self->outlets_.graphStatusLabel.lock()) status->setAlpha(0);
        if (auto info = self->outlets_.graphInfoView.lock()) info->setAlpha(1);
    });
}

void GraphVC::showChartValues(const std::vector<KTChartValues>& points) {
    // Zero, NaN and infinite values are left out, as they would distort the graph's scale: 1.08,
    // 0, NaN, 1.09 leaves 1.08 and 1.09. Indexes that the graph passes back refer to this filtered
    // list, not to the one received.
    chartData_.clear();
    std::copy_if(points.begin(), points.end(), std::back_inserter(chartData_),
                 [](const KTChartValues& p) { return std::isfinite(p.value) && p.value != 0; });
    auto graph = outlets_.graphView.lock();
    if (graph) {
        // The graph asks the data source for count and values again, so chartData_ must already
        // hold the new points here.
        graph->reloadData();
        graph->setAlpha(1);
    }
    if (auto info = outlets_.graphInfoView.lock()) info->setAlpha(1);
    std::weak_ptr<GraphVC> weak = std::static_pointer_cast<GraphVC>(shared_from_this());
    // The animation block is empty; it is used for its completion, which fills the labels after
    // the graph has been told to reload. updateRateLabels needs that order, since it reads the
    // highest and lowest value from the graph.
    ui::View::animateSpring(
        0.3, 0, 0, 0, 0, [] {},
        [weak](bool) {
            if (auto self = weak.lock()) self->updateRateLabels();
        });
}

// Ends the loading state with a text in place of the chart. If either side of the pair is a
// digital currency the text is the general "Not Supported"; for other pairs it is the service's
// own description of the error.
void GraphVC::showUnsupported(const KTForexError& error) {
    const auto& crypto = KTCurrencyManager::supportedDigitalCurrencyCodes();
    auto isCrypto = [&](const std::optional<KTCurrency>& c) {
        return c && std::find(crypto.begin(), crypto.end(), c->code) != crypto.end();
    };
    if (auto status = outlets_.graphStatusLabel.lock()) {
        status->setText(isCrypto(inputCurrencyObject_) || isCrypto(outputCurrencyObject_)
                            ? foundation::T("Not Supported")
                            : error.localizedDescription());
        status->setAlpha(1);
    }
    if (auto spinner = outlets_.activityIndicatorView.lock()) {
        spinner->setHidden(true);
        spinner->stopAnimating();
    }
    if (auto info = outlets_.graphInfoView.lock()) info->setAlpha(0);
    if (auto graph = outlets_.graphView.lock()) graph->setAlpha(0);
}

void GraphVC::reloadGraph() {
    if (auto graph = outlets_.graphView.lock()) graph->reloadData();
}

void GraphVC::updateRateLabels() {
    auto graph = outlets_.graphView.lock();
    double maxData = graph ? graph->maxData() : 0;
    double minData = graph ? graph->minData() : 0;
    // Truncation gives 0 for a highest value below 1, and such rates get up to seven decimals: a
    // maximum of 0.0065 would lose nearly everything at two. A maximum of 1.0843 selects two. The
    // choice follows the maximum alone, so both extremes have the same limit, and it must precede
    // the formatting below.
    currencyFormatter().setMaximumFractionDigits(std::trunc(maxData) == 0 ? 7 : 2);
    if (auto label = outlets_.currentNumberLabel.lock()) label->setText(currentExchangeRate());
    if (auto label = outlets_.lowNumberLabel.lock()) label->setText(formatted(minData));
    if (auto label = outlets_.highNumberLabel.lock()) label->setText(formatted(maxData));
}

// Points are placed by time and not by index, in seconds. An index outside the list gives 0
// instead of reading past the vector.
double GraphVC::graphViewXValue(KTGraphView&, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= chartData_.size()) return 0;
    return chartData_[static_cast<std::size_t>(index)].date.timeIntervalSince1970();
}

int GraphVC::numberOfPointsIn(KTGraphView&) {
    return static_cast<int>(chartData_.size());
}

// Must use the same index and the same list as graphViewXValue, or dates and rates would be paired
// wrongly.
double GraphVC::graphViewYValue(KTGraphView&, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= chartData_.size()) return 0;
    return chartData_[static_cast<std::size_t>(index)].value;
}

void GraphVC::graphViewDidSelect(KTGraphView& graphView, double value, int index, double x) {
    showTouchReadout(graphView, value, index, x);
}

// Only the text is cleared; the next selection sets text, colours, alignment and position afresh.
void GraphVC::graphViewTouchesEnded(KTGraphView&) {
    if (auto label = outlets_.graphTouchLabel.lock()) label->setText("");
}

// Writes value and date into the touch label and moves the label along with the finger. The index
// is checked against chartData_ first, because the date is looked up there while the value is
// passed in by the graph.
void GraphVC::showTouchReadout(KTGraphView& graphView, double value, int index, double x) {
    auto label = outlets_.graphTouchLabel.lock();
    if (!label || index < 0 || static_cast<std::size_t>(index) >= chartData_.size()) return;
    std::string date = dayText(chartData_[static_cast<std::size_t>(index)].date);
    Color colour = outlets_.inputCurrencyLabel.lock() ? outlets_.inputCurrencyLabel.lock()->textColor()
                                                      : ThemeManager::textColor();
    // The comparison is exact, so it holds only when the value is the very number that the graph
    // reports as its extreme. The maximum is tested first: in a flat series, where both extremes
    // are equal, the high colour wins.
    if (value == graphView.maxData()) {
        colour = graphHighColor();
        FeedbackManager::shared().play(16);
    } else if (value == graphView.minData()) {
        colour = graphLowColor();
        FeedbackManager::shared().play(16);
    }
    graphics::TextAttributes valueStyle, dateStyle;
    valueStyle.font = bodyFont(15, FontWeight::medium, FontWeight::semibold);
    valueStyle.foregroundColor = colour;
    dateStyle.font = bodyFont(9, FontWeight::regular, FontWeight::medium);
    dateStyle.foregroundColor = colour.withAlphaComponent(0.7);
    graphics::AttributedString text(formatted(value), valueStyle);
    text.append("\n" + date, dateStyle);
    label->setAttributedText(text);

    // Label and graph begin at the same leading margin, so this centres the label over x. With a
    // margin of 10, a label 130 wide and a graph 350 wide, x = 200 gives 10 + 200 - 65 = 145.
    double initial = labelLeadingMarginInitialConstant_.value_or(0);
    double width = label->bounds().size.width;
    double position = initial + x - width / 2;
    label->setTextAlignment(graphics::TextAlignment::center);
    // Near the left edge the label stops and its text aligns left. With the same numbers x = 20
    // gives -35, which is below 10, so the label is put at 12.
    if (position < initial) {
        label->setTextAlignment(graphics::TextAlignment::left);
        position = initial + 2;
    }
    // The right edge works likewise: x = 340 gives 285, above 350 - 130 = 220, so the label is put
    // at 218. This test comes second, so it decides if the graph is too narrow to satisfy both.
    if (position > graphView.bounds().size.width - width) {
        label->setTextAlignment(graphics::TextAlignment::right);
        position = graphView.bounds().size.width - width - 2;
    }
    if (auto leading = outlets_.graphTouchLabelLeadingConstraint.lock()) leading->setConstant(position);
}

void GraphVC::feedbackBtnTapped() {
    sendFeedbackMail();
}

void GraphVC::backBtnTapped() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void GraphVC::sendFeedbackMail() {
    // Checked before a composer is created; a device without a mail account gets the alert with
    // the address instead.
    if (!mail::MailComposeViewController::canSendMail()) {
        FeedbackManager::shared().play(3);
        showCannotSendMailAlert();
        return;
    }
    FeedbackManager::shared().play(0);
    auto message = GraphFeedbackMail::message();
    auto composer = std::make_shared<mail::MailComposeViewController>();
    // shared_from_this yields a pointer to a base class that is unrelated to the delegate
    // interface, so the cast goes down to GraphVC first and from there to the delegate. The
    // delegate is set before presenting, since its callback is what closes the composer.
    composer->setMailComposeDelegate(std::static_pointer_cast<mail::MailComposeViewControllerDelegate>(
        std::static_pointer_cast<GraphVC>(shared_from_this())));
    composer->setSubject(message.subject);
    composer->setToRecipients(message.toRecipients);
    composer->setMessageBody(message.body, true);
    // Without a readable log the mail still opens, only without the attachment.
    if (auto log = GraphFeedbackMail::logAttachment())
        composer->addAttachmentData(log->data, log->mimeType, log->fileName);
    present(composer, true);
}

// Sent, saved, cancelled and failed mails are treated alike: the result and the error are ignored
// and the composer is closed.
void GraphVC::mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                             mail::MailComposeResult, std::optional<std::string>) {
    controller.dismiss(true);
}

void GraphVC::showCannotSendMailAlert() {
    present(GraphFeedbackMail::cannotSendMailAlert(), true);
}
