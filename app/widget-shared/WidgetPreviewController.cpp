/*
 * Lays out a column of widget previews and fills it as chart data arrives. viewDidLoad builds the
 * views and constraints, viewDidLayoutSubviews sets the gaps from the actual width, and the first
 * viewDidAppear starts the chain. addPreview does the work for each size: it requests the chart,
 * moves to the main run loop, wraps a GraphWidgetView in a WidgetContainer, adds it to a stack and
 * calls the next step. The static helpers choose the pairs and do the arithmetic without touching
 * the controller's state.
 */
#include "app/widget-shared/WidgetPreviewController.hpp"

#include <algorithm>
#include <cmath>

#include "app/preferences/Device.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/widget-shared/GraphWidgetView.hpp"
#include "app/widget-shared/INCurrency.hpp"
#include "app/widget-shared/WidgetContainer.hpp"
#include "packages/rates/KTChartExchangeData.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

using declarative::WidgetFamily;

// The comparisons with JPY and EUR, and the one for secondSmall, keep the local currency from
// being paired with itself. For JPY the result is JPY to USD, EUR to JPY, BTC to JPY and CNY to
// JPY; for CNY the small ones become HKD to CNY and USD to CNY.
WidgetPreviewController::Pairs WidgetPreviewController::pairs(std::optional<std::string> localeCurrencyCode) {
    std::string local = localeCurrencyCode.value_or("USD");
    Pairs p;
    p.medium = {local, local == "JPY" ? "USD" : "JPY", 180};
    p.large = {local == "EUR" ? "USD" : "EUR", local, 180};
    p.firstSmall = {local == "CNY" ? "HKD" : "BTC", local, 60};
    p.secondSmall = {local == "CNY" ? "USD" : "CNY", local, 60};
    return p;
}

double WidgetPreviewController::gap(double width) {
    return std::floor(0.06 * width);
}

// Two sides and three gaps fill the width: at 400 the gap is 24 and the side is (400 - 72) / 2 =
// 164.
double WidgetPreviewController::smallSide(double width) {
    return (width - 3 * gap(width)) / 2;
}

// screenRatio is the long side over the short one. A 390 by 844 screen gives about 2.16 and so the
// full width; 375 by 667 gives about 1.78 and so 0.85. On a pad the ratio is ignored.
double WidgetPreviewController::columnWidthFactor(bool isPad, double screenRatio) {
    if (isPad) return 0.69;
    return screenRatio > 1.8 ? 1.0 : 0.85;
}

std::shared_ptr<GraphWidgetConfigIntent> WidgetPreviewController::makeConfiguration(const std::string& from,
                                                                                    const std::string& to) {
    auto make = [](const std::string& code) {
        std::string name =
            foundation::localizedCapitalized(KTCurrencyManager::shared().getCurrencyObject(code).name);
        return std::make_shared<INCurrency>(name, code, name, std::nullopt);
    };
    auto intent = std::make_shared<GraphWidgetConfigIntent>();
    intent->setFromCurrency(make(from));
    intent->setToCurrency(make(to));
    return intent;
}

WidgetPreviewController::WidgetPreviewController()
    : widgetContainerView_(std::make_shared<ui::View>()), imageView_(std::make_shared<ui::ImageView>()),
      stackView_(std::make_shared<ui::StackView>()), smallStackView_(std::make_shared<ui::StackView>()) {
    ui::Rect screen = ui::Screen::main().bounds;
    // Sorting the sides makes the ratio the same in portrait and landscape.
    double w = std::min(screen.size.width, screen.size.height),
           h = std::max(screen.size.width, screen.size.height);
    // A screen without width gives 0 instead of a division by zero, and columnWidthFactor then
    // takes the 0.85 branch unless it is a pad.
    screenRatio_ = w > 0 ? h / w : 0;
    // The fallback is applied here already, so the stored code has a value even when the locale
    // names no currency.
    localeCurrencyCode_ = foundation::Locale::current().currencyCode().value_or("USD");
    setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
}

void WidgetPreviewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto root = view();
    bool light = UserDefaultsManager::shared().themeModeSelected() == 1;
    // The backdrop is the opposite of the previews' colour scheme: black behind light ones, white
    // behind dark ones.
    graphics::Color background = light ? graphics::Color::black() : graphics::Color::white(1);
    root->setBackgroundColor(background);
    widgetContainerView_->setBackgroundColor(background);
    widgetContainerView_->setAccessibilityIdentifier("WidgetContainerView");
    widgetContainerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(widgetContainerView_);
    double factor = columnWidthFactor(Device::current().isPad(), screenRatio_);
    ui::LayoutConstraint::activate({
        widgetContainerView_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        widgetContainerView_->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
        widgetContainerView_->heightAnchor().constraintEqualTo(root->heightAnchor()),
        widgetContainerView_->widthAnchor().constraintEqualTo(root->widthAnchor(), factor, 0),
    });
    imageView_->setContentMode(ui::ContentMode::scaleAspectFill);
    imageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    widgetContainerView_->addSubview(imageView_);
    ui::LayoutConstraint::activate({
        imageView_->topAnchor().constraintEqualTo(widgetContainerView_->topAnchor()),
        imageView_->bottomAnchor().constraintEqualTo(widgetContainerView_->bottomAnchor()),
        imageView_->leadingAnchor().constraintEqualTo(widgetContainerView_->leadingAnchor()),
        imageView_->trailingAnchor().constraintEqualTo(widgetContainerView_->trailingAnchor()),
    });
    stackView_->setAxis(ui::StackView::Axis::vertical);
    stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    widgetContainerView_->addSubview(stackView_);
    // These three constraints are kept as fields so that viewDidLayoutSubviews can set their
    // constants once the width is known. The stack gets no bottom constraint, which leaves its
    // height to its previews.
    topConstraint_ = stackView_->topAnchor().constraintEqualTo(widgetContainerView_->topAnchor());
    leadingConstraint_ = stackView_->leadingAnchor().constraintEqualTo(widgetContainerView_->leadingAnchor());
    // Written from the container to the stack, so a positive constant insets the trailing edge
    // just as it does the leading one.
    trailingConstraint_ =
        widgetContainerView_->trailingAnchor().constraintEqualTo(stackView_->trailingAnchor());
    ui::LayoutConstraint::activate({topConstraint_, leadingConstraint_, trailingConstraint_});
    auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { doubleTapped(); });
    tap->numberOfTapsRequired = 2;
    widgetContainerView_->addGestureRecognizer(tap);
}

void WidgetPreviewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Built once: a second appearance would stack a second set of previews under the first.
    if (previewsStarted_) return;
    // Set before the request goes out, so appearing again while the data is still on its way
    // starts nothing either.
    previewsStarted_ = true;
    setupMediumWidget();
}

void WidgetPreviewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Recomputed at each layout, because the gap follows the column's width.
    double g = gap(widgetContainerView_->bounds().size.width);
    topConstraint_->setConstant(25);
    leadingConstraint_->setConstant(g);
    trailingConstraint_->setConstant(g);
    stackView_->setSpacing(g);
}

void WidgetPreviewController::doubleTapped() {
    dismiss(false);
}

void WidgetPreviewController::addPreview(const Pair& pair, WidgetFamily family,
                                         std::vector<std::string> board, std::shared_ptr<ui::StackView> stack,
                                         std::function<void()> next) {
    auto forex = KTCurrencyManager::shared().forex();
    // Without a forex source nothing is added and next is not run, just as with a failed request
    // below.
    if (!forex) return;
    bool light = UserDefaultsManager::shared().themeModeSelected() == 1;
    // Needs the controller to be owned by a shared_ptr; otherwise this pointer is empty and the
    // result is dropped below.
    std::weak_ptr<ui::Responder> weakSelf = weak_from_this();
    // The lambda copies what it needs, the pair included: the callers pass pairs that end with
    // their own call, possibly long before the data arrives. Up to the hop to the main loop it
    // uses no member of the controller.
    forex->getChartData(
        pair.base, pair.output, pair.days, std::nullopt, "app", [=, this](KTForex::ChartResult result) {
            if (!result.isSuccess()) return;
            auto series = result.value().getChartRates(pair.output);
            if (!series) return;
            std::vector<double> values;
            for (const auto& point : *series)
                values.push_back(point.value);
            foundation::RunLoop::main().post([=, this] {
                // The raw this is used only past this check, since the controller may have been
                // dismissed and freed while the chart was loading.
                if (!weakSelf.lock()) return;
                GraphWidgetView view{family,
                                     foundation::Date::now(),
                                     values,
                                     makeConfiguration(pair.base, pair.output),
                                     board,
                                     std::nullopt,
                                     foundation::Shared<KTCurrencyManager>::get()};
                declarative::Environment environment;
                environment.colorScheme =
                    light ? declarative::ColorScheme::light : declarative::ColorScheme::dark;
                environment.widgetFamily = family;
                auto container = std::make_shared<WidgetContainer>(view, environment);
                // Read once the data is in, so the preview fits the column as it is laid out by
                // then.
                double width = widgetContainerView_->bounds().size.width;
                double side = smallSide(width);
                if (family == WidgetFamily::systemSmall) {
                    container->setBackgroundColor(graphics::Color::rgb(1, 0, 0));
                    // The row shares its width equally between the two.
                    stack->setSpacing(gap(width));
                }
                // Sized through the stack (which places its views by their fitting size).
                double stackWidth = width - 2 * gap(width);
                // For a column 400 wide, a small preview is 164 by 164, the medium one 352 by 164
                // and the large one 352 by 352.
                container->setPreferredSize(family == WidgetFamily::systemSmall ? ui::Size{side, side}
                                            : family == WidgetFamily::systemLarge
                                                ? ui::Size{stackWidth, stackWidth}
                                                : ui::Size{stackWidth, side});
                stack->addArrangedSubview(container);
                // The small previews pass an empty function, and calling that would throw.
                if (next) next();
            });
        });
}

// First link of the chain: the large preview is requested only after the medium one has been
// added, which fixes their order in the column.
void WidgetPreviewController::setupMediumWidget() {
    addPreview(pairs(localeCurrencyCode_).medium, WidgetFamily::systemMedium, {}, stackView_,
               [this] { setupLargeWidget(); });
}

void WidgetPreviewController::setupLargeWidget() {
    // Only the large preview passes entries for the board.
    addPreview(pairs(localeCurrencyCode_).large, WidgetFamily::systemLarge, {"CHF", "AUD", "HKD"}, stackView_,
               [this] { setupSmallWidgets(); });
}

void WidgetPreviewController::setupSmallWidgets() {
    smallStackView_->setAxis(ui::StackView::Axis::horizontal);
    smallStackView_->setAlignment(ui::StackView::Alignment::fill);
    smallStackView_->setDistribution(ui::StackView::Distribution::fillEqually);
    // Added before its previews arrive, which puts the row beneath the large one; it stays empty
    // until then.
    stackView_->addArrangedSubview(smallStackView_);
    // The row takes the height of its previews (a small preview's side).
    auto p = pairs(localeCurrencyCode_);
    // Both are requested at once and neither has a next step, so they stand in the order their
    // data arrives, and one can fail without holding back the other.
    addPreview(p.firstSmall, WidgetFamily::systemSmall, {}, smallStackView_, {});
    addPreview(p.secondSmall, WidgetFamily::systemSmall, {}, smallStackView_, {});
}
