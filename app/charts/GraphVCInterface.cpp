/*
 * Builds the view tree of the rate-history screen in code, from the currency pair at the top
 * through the three rates, the read-out and the chart down to the feedback button. All views are
 * first created and added to one container, then constrained in a single step, and at the end
 * handed to the owner as outlets. Those outlets are weak, so the returned root is what keeps the
 * views alive. The owner must already be held by a shared_ptr, and its set-up methods can use the
 * outlets only after build has run.
 */
#include "app/charts/GraphVCInterface.hpp"

#include "app/charts/GraphVC.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"

namespace {

// The font given here is a starting value: applyLabelStyles replaces it for the captions, numbers,
// status and read-out, while the currency codes and the separator keep it.
std::shared_ptr<ui::Label> label(double size, graphics::FontWeight weight = graphics::FontWeight::regular) {
    auto l = ui::make<ui::Label>();
    l->setFont(graphics::Font::systemFont(size, weight));
    return l;
}

// The fixed 27 by 18 frame gives every flag the same 3:2 shape. Aspect fill covers it without
// distortion and lets other proportions run over the edge, which setupViews then clips.
std::shared_ptr<ui::ImageView> flag() {
    auto v = ui::make<ui::ImageView>();
    v->setContentMode(ui::ContentMode::scaleAspectFill);
    // Constraints derived from the view's frame would conflict with the fixed size below, so they
    // are switched off.
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate(
        {v->widthAnchor().constraintEqualToConstant(27), v->heightAnchor().constraintEqualToConstant(18)});
    return v;
}

// A caption over its number, centred.
std::shared_ptr<ui::StackView> column(const std::shared_ptr<ui::Label>& caption,
                                      const std::shared_ptr<ui::Label>& number) {
    caption->setTextAlignment(graphics::TextAlignment::center);
    number->setTextAlignment(graphics::TextAlignment::center);
    auto stack = ui::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{caption, number});
    stack->setAxis(ui::StackView::Axis::vertical);
    // Both labels take the full width of the column. This makes the centred texts line up and
    // gives the number a fixed width to shrink into.
    stack->setAlignment(ui::StackView::Alignment::fill);
    stack->setSpacing(2);
    return stack;
}

} // namespace

std::shared_ptr<ui::View> GraphVCInterface::build(GraphVC& owner) {
    auto& o = owner.outlets();
    auto root = ui::make<ui::View>();
    auto container = ui::make<ui::View>();
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Views have to share an ancestor before constraints between them can be activated, so each
    // one is added to the tree as soon as it is made.
    root->addSubview(container);

    // The pair: flag, code, separator, flag, code.
    auto inputFlag = flag(), outputFlag = flag();
    auto inputCode = label(20, graphics::FontWeight::semibold),
         outputCode = label(20, graphics::FontWeight::semibold);
    auto separator = label(20, graphics::FontWeight::light);
    separator->setText("→");
    auto pair = ui::make<ui::StackView>(
        std::vector<std::shared_ptr<ui::View>>{inputFlag, inputCode, separator, outputFlag, outputCode});
    pair->setAxis(ui::StackView::Axis::horizontal);
    pair->setAlignment(ui::StackView::Alignment::center);
    pair->setSpacing(8);
    pair->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(pair);

    // Current, high and low.
    auto currentTitle = label(12), highTitle = label(12), lowTitle = label(12);
    auto currentNumber = label(24), highNumber = label(18), lowNumber = label(18);
    // The current rate stands in the middle, between the highest on the left and the lowest on the
    // right in a left-to-right layout.
    auto info = ui::make<ui::StackView>(std::vector<std::shared_ptr<ui::View>>{
        column(highTitle, highNumber), column(currentTitle, currentNumber), column(lowTitle, lowNumber)});
    info->setAxis(ui::StackView::Axis::horizontal);
    // Equal columns keep the current rate centred however long the numbers beside it are.
    info->setDistribution(ui::StackView::Distribution::fillEqually);
    info->setAlignment(ui::StackView::Alignment::center);
    info->setSpacing(8);
    info->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(info);

    auto graph = ui::make<KTGraphView>();
    graph->setTranslatesAutoresizingMaskIntoConstraints(false);
    graph->setTopInset(28);
    graph->setBottomInset(0);
    graph->setTouchPointSize(8);
    container->addSubview(graph);

    auto touch = label(14, graphics::FontWeight::medium);
    // showTouchReadout writes the value, a line break and the date, which needs exactly two lines.
    touch->setNumberOfLines(2);
    touch->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(touch);

    auto status = label(14, graphics::FontWeight::medium);
    // Zero means no limit on lines, so a long error description wraps within the chart's width
    // instead of being cut off.
    status->setNumberOfLines(0);
    status->setTextAlignment(graphics::TextAlignment::center);
    status->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(status);

    auto spinner = ui::make<ui::ActivityIndicatorView>();
    spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(spinner);

    auto feedback = ui::make<ui::Button>();
    feedback->setTitle("  " + foundation::T("Send Feedback"), ui::stateNormal);
    feedback->setImage(graphics::Image::systemImage("square.and.arrow.up"), ui::stateNormal);
    feedback->setTitleFont(graphics::Font::systemFont(15, graphics::FontWeight::medium));
    feedback->setTranslatesAutoresizingMaskIntoConstraints(false);
    feedback->setAccessibilityIdentifier("feedbackButton");
    // The owner holds the view, the view holds the button and the button holds this handler; a
    // strong pointer here would close that circle and keep the screen alive for good.
    std::weak_ptr<GraphVC> weakOwner = std::static_pointer_cast<GraphVC>(owner.shared_from_this());
    feedback->addTarget(
        [weakOwner](ui::Control&) {
            if (auto self = weakOwner.lock()) self->feedbackBtnTapped();
        },
        ui::touchUpInside);
    container->addSubview(feedback);

    // Kept in a variable because it is needed twice: it is activated with the others and also
    // stored as the outlet that showTouchReadout moves.
    auto leading = touch->leadingAnchor().constraintEqualTo(container->leadingAnchor(), readoutLeading);
    // The chart reaches down to the feedback button where nothing else stops it (the screen keeps
    // it above the expand button).
    auto fillDown = graph->bottomAnchor().constraintEqualTo(feedback->topAnchor(), -20);
    // Below the required priority, this equality gives way when the limit above the expand button
    // is active, instead of conflicting with it. Normally the chart ends 16 + 44 + 20 = 80 points
    // above the container's bottom; if the expand button's top is 90 points above it, the chart
    // ends at 98.
    fillDown->setPriority(ui::LayoutPriority::defaultHigh);
    auto& safe = root->safeAreaLayoutGuide();
    auto top = container->topAnchor().constraintEqualTo(safe.topAnchor());
    // The base class receives the container and its top constraint, which is why that constraint
    // is created ahead of the list instead of inside it.
    owner.setMainContainerView(container);
    owner.setMainContainerViewTopConstraint(top);
    // The read-out's width of 130 is the one showTouchReadout works with when it keeps the label
    // inside the chart. Chart and read-out use the same leading margin, which its arithmetic
    // depends on. Status text and spinner are both centred on the chart and so share its space
    // while it is transparent.
    ui::LayoutConstraint::activate({
        top,
        container->bottomAnchor().constraintEqualTo(safe.bottomAnchor()),
        container->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
        container->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
        pair->topAnchor().constraintEqualTo(container->topAnchor(), 20),
        pair->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
        info->topAnchor().constraintEqualTo(pair->bottomAnchor(), 24),
        info->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
        info->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -16),
        leading,
        touch->topAnchor().constraintEqualTo(info->bottomAnchor(), 20),
        touch->widthAnchor().constraintEqualToConstant(130),
        touch->heightAnchor().constraintEqualToConstant(36),
        graph->topAnchor().constraintEqualTo(touch->bottomAnchor(), 4),
        graph->leadingAnchor().constraintEqualTo(container->leadingAnchor(), readoutLeading),
        graph->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -readoutLeading),
        graph->bottomAnchor().constraintLessThanOrEqualTo(feedback->topAnchor(), -20),
        fillDown,
        status->centerXAnchor().constraintEqualTo(graph->centerXAnchor()),
        status->centerYAnchor().constraintEqualTo(graph->centerYAnchor()),
        status->widthAnchor().constraintLessThanOrEqualTo(graph->widthAnchor()),
        spinner->centerXAnchor().constraintEqualTo(graph->centerXAnchor()),
        spinner->centerYAnchor().constraintEqualTo(graph->centerYAnchor()),
        feedback->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
        feedback->bottomAnchor().constraintEqualTo(container->bottomAnchor(), -16),
        feedback->heightAnchor().constraintEqualToConstant(44),
    });

    // The screen's methods lock an outlet before using it and skip it if that fails, so an
    // assignment forgotten here would show up as a part that silently stays unset.
    o.inputCurrencyLabel = inputCode;
    o.outputCurrencyLabel = outputCode;
    o.seperatorLabel = separator;
    o.currentTitleLabel = currentTitle;
    o.highTitleLabel = highTitle;
    o.lowTitleLabel = lowTitle;
    o.currentNumberLabel = currentNumber;
    o.highNumberLabel = highNumber;
    o.lowNumberLabel = lowNumber;
    o.inputCurrencyImageView = inputFlag;
    o.outputCurrencyImageView = outputFlag;
    o.graphInfoView = info;
    o.graphView = graph;
    o.graphStatusLabel = status;
    o.graphTouchLabel = touch;
    o.graphTouchLabelLeadingConstraint = leading;
    o.activityIndicatorView = spinner;
    o.feedbackButton = feedback;
    return root;
}
