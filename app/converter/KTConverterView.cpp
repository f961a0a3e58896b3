/*
 * Lays out the input and output rows of a conversion, shows the values handed to it and keeps a
 * handoff activity in step with them. make builds the view tree once; after that showInput and
 * showResult write into it, and updateAppearance can recolour it at any time. showInput should
 * come before showResult, because the activity is refreshed from the result and takes the input
 * text stored earlier. Taps on the currencies, on the custom rate's close button and on Dismiss go
 * to the delegate, while the focus button and a dropped colour change the shared settings
 * directly.
 */
#include "app/converter/KTConverterView.hpp"

#include <charconv>
#include <ctime>

#include "app/converter/KTKeyboardView.hpp"
#include "app/converter/MathManager.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/DropInteraction.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/UserActivityCenter.hpp"

namespace {

// Labels and buttons from these helpers are placed by constraints, so their autoresizing masks are
// turned off at once.
std::shared_ptr<ui::Label> label(double size, ui::TextAlignment alignment = ui::TextAlignment::left) {
    auto l = ui::make<ui::Label>();
    l->setFont(graphics::Font::systemFont(size));
    l->setTextAlignment(alignment);
    l->setTranslatesAutoresizingMaskIntoConstraints(false);
    return l;
}

std::shared_ptr<ui::Button> button() {
    auto b = ui::make<ui::Button>(ui::Button::Type::custom);
    b->setTranslatesAutoresizingMaskIntoConstraints(false);
    return b;
}

// Only mode 1 counts as light; each other value gets the dark colours.
bool isLight() {
    return UserDefaultsManager::shared().themeModeSelected() == 1;
}

// The shortest text that reads back as the same number; nothing for 0.
std::string shortestDecimal(double value) {
    // Without a given precision, to_chars writes just enough digits to restore the value, so 0.1
    // gives "0.1". It takes exponent form where that is shorter: 0.0000001 gives "1e-07".
    if (value == 0) return "";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace

// Views come from here, not from the constructor alone. The other methods use the labels and
// constraints made by setupViews without checking for null.
std::shared_ptr<KTConverterView> KTConverterView::make() {
    auto view = ui::make<KTConverterView>();
    view->setupViews();
    return view;
}

KTConverterView::KTConverterView() {
    // Gives the activity an input number even before the first showInput.
    inputNumberString_ = UserDefaultsManager::startingInputValue();
}

KTConverterView::~KTConverterView() {
    // The centre knows the activity by this view's address, so the entry must go before the
    // address becomes invalid.
    ui::UserActivityCenter::shared().resignCurrent(this);
}

// Builds the parts both rows share, then branches for the amount side. The pieces are stored in
// the input or the output members, so it must run exactly once for each value of the flag.
std::shared_ptr<ui::View> KTConverterView::makeRow(bool input) {
    auto row = ui::make<ui::View>();
    auto content = ui::make<ui::View>();
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    row->addSubview(content);
    auto leading = content->leadingAnchor().constraintEqualTo(row->leadingAnchor());
    // Written from the row to the content, so that a positive constant insets this side just as it
    // does the leading one.
    auto trailing = row->trailingAnchor().constraintEqualTo(content->trailingAnchor());
    ui::LayoutConstraint::activate({leading, trailing,
                                    content->topAnchor().constraintEqualTo(row->topAnchor()),
                                    content->bottomAnchor().constraintEqualTo(row->bottomAnchor())});
    (input ? inputLeading_ : outputLeading_) = leading;
    (input ? inputTrailing_ : outputTrailing_) = trailing;

    auto flag = button();
    auto code = button();
    auto name = label(13);
    flag->setClipsToBounds(true);
    flag->layer().setCornerRadius(2);
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{flag, code, name})
        content->addSubview(v);
    // The flag is 20 high and centred 10 above the middle, so it ends at the middle line and the
    // name begins 6 below it. The code has no fixed width; the amounts added below keep at least 8
    // points away from it.
    ui::LayoutConstraint::activate({
        flag->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        flag->centerYAnchor().constraintEqualTo(content->centerYAnchor(), -10),
        flag->widthAnchor().constraintEqualToConstant(30),
        flag->heightAnchor().constraintEqualToConstant(20),
        code->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 8),
        code->centerYAnchor().constraintEqualTo(flag->centerYAnchor()),
        name->leadingAnchor().constraintEqualTo(flag->leadingAnchor()),
        name->topAnchor().constraintEqualTo(flag->bottomAnchor(), 6),
        name->trailingAnchor().constraintLessThanOrEqualTo(content->trailingAnchor()),
    });
    if (input) {
        inputFlagBtn_ = flag, inputCurrencyCodeBtn_ = code, inputCurrencyNameLabel_ = name;
        inputLabel_ = label(23, ui::TextAlignment::right);
        inputExpressionLabel_ = label(13, ui::TextAlignment::right);
        // A long number shrinks into the room beside the code rather than squeezing the code.
        inputLabel_->setAdjustsFontSizeToFitWidth(true);
        // At 23 points the number can shrink to 11.5 before it is cut.
        inputLabel_->setMinimumScaleFactor(0.5);
        inputLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::defaultHigh - 1,
                                                             ui::LayoutAxis::horizontal);
        // A long expression stays right of the currency's name and gives up its head, so the end
        // where typing happens stays in sight.
        inputExpressionLabel_->setLineBreakMode(graphics::LineBreakMode::byTruncatingHead);
        inputExpressionLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::defaultLow,
                                                                       ui::LayoutAxis::horizontal);
        // There are two cursors, a tall one for a plain number and a small one for an expression.
        // showInput never shows both together.
        cursorView_ = ui::make<ui::View>();
        cursorViewSmall_ = ui::make<ui::View>();
        for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{inputLabel_, inputExpressionLabel_,
                                                                        cursorView_, cursorViewSmall_}) {
            v->setTranslatesAutoresizingMaskIntoConstraints(false);
            content->addSubview(v);
        }
        // Each label ends 3 points before its cursor and the cursor sits at the trailing edge. A
        // hidden cursor still holds its place in the layout, so the text does not jump when the
        // cursor setting changes.
        ui::LayoutConstraint::activate({
            cursorView_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
            cursorView_->widthAnchor().constraintEqualToConstant(2),
            cursorView_->heightAnchor().constraintEqualToConstant(26),
            cursorView_->centerYAnchor().constraintEqualTo(code->centerYAnchor()),
            inputLabel_->trailingAnchor().constraintEqualTo(cursorView_->leadingAnchor(), -3),
            inputLabel_->centerYAnchor().constraintEqualTo(code->centerYAnchor()),
            inputLabel_->leadingAnchor().constraintGreaterThanOrEqualTo(code->trailingAnchor(), 8),
            cursorViewSmall_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
            cursorViewSmall_->widthAnchor().constraintEqualToConstant(2),
            cursorViewSmall_->heightAnchor().constraintEqualToConstant(14),
            cursorViewSmall_->centerYAnchor().constraintEqualTo(inputExpressionLabel_->centerYAnchor()),
            inputExpressionLabel_->trailingAnchor().constraintEqualTo(cursorViewSmall_->leadingAnchor(), -3),
            inputExpressionLabel_->topAnchor().constraintEqualTo(inputLabel_->bottomAnchor(), 2),
            inputExpressionLabel_->leadingAnchor().constraintGreaterThanOrEqualTo(name->trailingAnchor(), 8),
        });
        // Captures the view by plain pointer, so the button must not outlive it. The button itself
        // goes along as the sender, which gives the delegate a view to refer to.
        code->addTarget(
            [this](ui::Control& c) {
                send(KTConverterViewDelegate::Op::cvInputCurrencyBtnTapped, [&](KTConverterViewDelegate& d) {
                    d.cvInputCurrencyBtnTappedWithSender(
                        std::static_pointer_cast<ui::View>(c.shared_from_this()));
                });
            },
            ui::touchUpInside);
    } else {
        outputFlagBtn_ = flag, outputCurrencyCodeBtn_ = code, outputCurrencyNameLabel_ = name;
        // This label makes its own text from an amount, a currency code and a formatter, which
        // showResult supplies, so it is not created by the label helper.
        outputLabel_ = ui::make<HKLabelWithShrinkingText>();
        outputLabel_->setTextAlignment(ui::TextAlignment::right);
        outputLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The amount shrinks its font into the room the code leaves; the code keeps its width.
        outputLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::defaultHigh - 1,
                                                              ui::LayoutAxis::horizontal);
        transactionFeeLabel_ = label(12, ui::TextAlignment::right);
        // The caption fills the room beside the currency's name and wraps there when long, rather
        // than squeezing the name.
        transactionFeeLabel_->setNumberOfLines(2);
        transactionFeeLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::defaultHigh - 2,
                                                                      ui::LayoutAxis::horizontal);
        // Hugging weaker than defaultLow makes the caption, not the name, take up the spare width
        // between them.
        transactionFeeLabel_->setContentHuggingPriority(ui::LayoutPriority::defaultLow - 1,
                                                        ui::LayoutAxis::horizontal);
        content->addSubview(outputLabel_);
        content->addSubview(transactionFeeLabel_);
        ui::LayoutConstraint::activate({
            outputLabel_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
            outputLabel_->centerYAnchor().constraintEqualTo(code->centerYAnchor()),
            outputLabel_->heightAnchor().constraintEqualToConstant(44),
            outputLabel_->leadingAnchor().constraintGreaterThanOrEqualTo(code->trailingAnchor(), 8),
            transactionFeeLabel_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
            transactionFeeLabel_->topAnchor().constraintEqualTo(outputLabel_->bottomAnchor()),
            transactionFeeLabel_->leadingAnchor().constraintEqualTo(name->trailingAnchor(), 8),
        });
        // Mirrors the input row's handler with the output operation, so the delegate can tell the
        // two sides apart.
        code->addTarget(
            [this](ui::Control& c) {
                send(KTConverterViewDelegate::Op::cvOutputCurrencyBtnTapped, [&](KTConverterViewDelegate& d) {
                    d.cvOutputCurrencyBtnTappedWithSender(
                        std::static_pointer_cast<ui::View>(c.shared_from_this()));
                });
            },
            ui::touchUpInside);
    }
    // A tap on the flag is replayed as a tap on the code. The delegate therefore receives the code
    // button as sender in both cases, and there is one path to maintain.
    flag->addTarget([code](ui::Control&) { code->sendActions(ui::touchUpInside); }, ui::touchUpInside);
    return row;
}

// Run once, from make. The rows come first because later steps use their labels; placing the input
// row and applying the theme come near the end because they need nearly every member to be set.
void KTConverterView::setupViews() {
    contentView_ = ui::make<ui::View>();
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(contentView_);
    // The four edge constraints are kept so that the padding setters can change them later without
    // rebuilding the layout.
    leading_ = contentView_->leadingAnchor().constraintEqualTo(leadingAnchor(), horizontalPadding_);
    trailing_ = trailingAnchor().constraintEqualTo(contentView_->trailingAnchor(), horizontalPadding_);
    top_ = contentView_->topAnchor().constraintEqualTo(topAnchor(), verticalPadding_);
    bottom_ = bottomAnchor().constraintEqualTo(contentView_->bottomAnchor(), verticalPadding_);
    ui::LayoutConstraint::activate({leading_, trailing_, top_, bottom_});

    containerStackView_ = ui::make<ui::StackView>();
    containerStackView_->setAxis(ui::StackView::Axis::vertical);
    containerStackView_->setDistribution(ui::StackView::Distribution::fillEqually);
    containerStackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(containerStackView_);
    inputContainerView_ = makeRow(true);
    outputContainerView_ = makeRow(false);
    // Only the output row is added here. updateInputPosition, called further down, puts the input
    // row above or below it.
    containerStackView_->addArrangedSubview(outputContainerView_);

    // The custom-rate row under the rows; shown by moving the rows' bottom up.
    customRateViewBG_ = ui::make<ui::View>();
    customRateViewBG_->setTranslatesAutoresizingMaskIntoConstraints(false);
    customRateViewBG_->layer().setCornerRadius(8);
    customRateViewBG_->setClipsToBounds(true);
    // The alpha is also the record of whether this row is open: showResult compares it with 0
    // before opening or closing. Hiding the row by other means would break that test.
    customRateViewBG_->setAlpha(0);
    contentView_->addSubview(customRateViewBG_);
    customRateTitleLabel_ = label(12);
    customRateLabel_ = label(12);
    customRateCloseBtn_ = button();
    customRateCloseBtn_->setTitle("×", ui::stateNormal);
    customRateCloseBtn_->setAccessibilityIdentifier("CustomRateButton");
    customRateCloseBtn_->setAccessibilityLabel("CustomRateButton");
    customRateCloseBtn_->addTarget([this](ui::Control&) { customRateBtnTapped(); }, ui::touchUpInside);
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{customRateTitleLabel_, customRateLabel_,
                                                                    customRateCloseBtn_})
        customRateViewBG_->addSubview(v);
    // Kept in a member because animateCustomRateRow changes its constant. At 0 the rows fill the
    // whole content.
    currencyViewBottom_ = containerStackView_->bottomAnchor().constraintEqualTo(contentView_->bottomAnchor());
    ui::LayoutConstraint::activate({
        containerStackView_->topAnchor().constraintEqualTo(contentView_->topAnchor()),
        containerStackView_->leadingAnchor().constraintEqualTo(contentView_->leadingAnchor()),
        containerStackView_->trailingAnchor().constraintEqualTo(contentView_->trailingAnchor()),
        currencyViewBottom_,
        customRateViewBG_->leadingAnchor().constraintEqualTo(contentView_->leadingAnchor()),
        customRateViewBG_->trailingAnchor().constraintEqualTo(contentView_->trailingAnchor()),
        customRateViewBG_->bottomAnchor().constraintEqualTo(contentView_->bottomAnchor()),
        customRateViewBG_->heightAnchor().constraintEqualToConstant(36),
        customRateTitleLabel_->leadingAnchor().constraintEqualTo(customRateViewBG_->leadingAnchor(), 10),
        customRateTitleLabel_->centerYAnchor().constraintEqualTo(customRateViewBG_->centerYAnchor()),
        customRateLabel_->leadingAnchor().constraintEqualTo(customRateTitleLabel_->trailingAnchor(), 8),
        customRateLabel_->centerYAnchor().constraintEqualTo(customRateViewBG_->centerYAnchor()),
        customRateCloseBtn_->trailingAnchor().constraintEqualTo(customRateViewBG_->trailingAnchor(), -6),
        customRateCloseBtn_->centerYAnchor().constraintEqualTo(customRateViewBG_->centerYAnchor()),
    });

    outputLabel_->setAdjustsFontSizeToFitWidth(true);
    outputLabel_->setMinimumScaleFactor(0.5);

    // The title field lies across the input row and stays hidden at first. As a child of that row
    // it moves along when the input changes place.
    bookmarkTextField_ = ui::make<ui::TextField>();
    bookmarkTextField_->setTranslatesAutoresizingMaskIntoConstraints(false);
    bookmarkTextField_->setTextAlignment(ui::TextAlignment::right);
    bookmarkTextField_->setFont(
        ThemeManager::scaledSemiboldFont(18 + UserDefaultsManager::shared().fontScaleFactor(), true));
    bookmarkTextField_->setHidden(true);
    inputContainerView_->addSubview(bookmarkTextField_);
    ui::LayoutConstraint::activate({
        bookmarkTextField_->leadingAnchor().constraintEqualTo(inputContainerView_->leadingAnchor()),
        bookmarkTextField_->trailingAnchor().constraintEqualTo(inputContainerView_->trailingAnchor()),
        bookmarkTextField_->centerYAnchor().constraintEqualTo(inputContainerView_->centerYAnchor()),
        bookmarkTextField_->heightAnchor().constraintEqualToConstant(44),
    });

    // The title field's bar: "Dismiss" on the left, the private switch on the right.
    kbAccessoryView_ = ui::make<ui::View>(ui::Rect{0, 0, 150, 50});
    // The accessory bar itself keeps a plain frame; only the switch, label and button inside it
    // are placed by constraints.
    kbPrivateSwitch_ = ui::make<ui::Switch>();
    kbPrivateLabel_ = ui::make<ui::Label>();
    kbPrivateLabel_->setText(foundation::localizedCapitalized(foundation::T("Private")));
    kbDismissBtn_ = ui::make<ui::Button>(ui::Button::Type::system);
    kbDismissBtn_->setTitle(foundation::T("Dismiss"), ui::stateNormal);
    kbDismissBtn_->setAccessibilityIdentifier("DismissKeyboardButton");
    kbDismissBtn_->addTarget([this](ui::Control&) { dismissKBBtnTapped(); }, ui::touchUpInside);
    kbPrivateSwitch_->setAccessibilityIdentifier("PrivateSwitch");
    for (auto& v :
         std::initializer_list<std::shared_ptr<ui::View>>{kbPrivateSwitch_, kbPrivateLabel_, kbDismissBtn_}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        kbAccessoryView_->addSubview(v);
    }
    ui::LayoutConstraint::activate({
        kbPrivateSwitch_->trailingAnchor().constraintEqualTo(kbAccessoryView_->trailingAnchor(), -10),
        kbPrivateSwitch_->centerYAnchor().constraintEqualTo(kbAccessoryView_->centerYAnchor()),
        kbPrivateLabel_->trailingAnchor().constraintEqualTo(kbPrivateSwitch_->leadingAnchor(), -10),
        kbPrivateLabel_->topAnchor().constraintEqualTo(kbAccessoryView_->topAnchor()),
        kbPrivateLabel_->bottomAnchor().constraintEqualTo(kbAccessoryView_->bottomAnchor()),
        kbDismissBtn_->leadingAnchor().constraintEqualTo(kbAccessoryView_->leadingAnchor(), 10),
        kbDismissBtn_->topAnchor().constraintEqualTo(kbAccessoryView_->topAnchor()),
        kbDismissBtn_->bottomAnchor().constraintEqualTo(kbAccessoryView_->bottomAnchor()),
    });
    // Makes the bar appear together with the field's keyboard and leave with it.
    bookmarkTextField_->setInputAccessoryView(kbAccessoryView_);

    // The focus filter's indicator, shown while a focus filter applies; a tap turns it off here.
    focusContainerStackView_ = ui::make<ui::StackView>();
    focusContainerStackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    focusIndicatorBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    focusIndicatorBtn_->setTitle(" " + foundation::T("Focus") + " ", ui::stateNormal);
    focusIndicatorBtn_->setAccessibilityIdentifier("FocusIndicatorButton");
    focusIndicatorBtn_->layer().setCornerRadius(4);
    focusIndicatorBtn_->setClipsToBounds(true);
    focusIndicatorBtn_->addTarget([this](ui::Control&) { focusToggleTapped(); }, ui::touchUpInside);
    // The button sits in a stack of its own because a stack gives no room to a hidden arranged
    // view.
    focusContainerStackView_->addArrangedSubview(focusIndicatorBtn_);
    contentView_->addSubview(focusContainerStackView_);
    ui::LayoutConstraint::activate({
        focusContainerStackView_->topAnchor().constraintEqualTo(contentView_->topAnchor()),
        focusContainerStackView_->centerXAnchor().constraintEqualTo(contentView_->centerXAnchor()),
    });
    // Below required: the stack collapses the button while no focus filter applies.
    auto focusHeight = focusIndicatorBtn_->heightAnchor().constraintEqualToConstant(24);
    // Set before activation, since an active constraint may not change from required to optional.
    focusHeight->setPriority(999);
    focusHeight->setActive(true);

    // The input row enters the stack here for the first time. Without this call just the output
    // row would be visible.
    updateInputPosition();
    updateAppearance();
    auto drop = std::make_shared<ui::DropInteraction>();
    // The drop handlers use the view by plain pointer, so the interaction must not be used after
    // the view is gone.
    drop->canHandle = [this](const ui::DropSession& s) { return canHandleDrop(s); };
    // Offering a copy leaves the dragged colour in place at its source.
    drop->sessionDidUpdate = [](const ui::DropSession&) { return ui::DropOperation::copy; };
    drop->performDrop = [this](const ui::DropSession& s) { performDrop(s); };
    addInteraction(drop);
    // No currency is known yet, so this first activity carries the bare prefix as its identifier.
    setupUserActivity();
}

// One value serves both sides, because the trailing constraint is measured from this view to the
// content. Needs the constraints from setupViews.
void KTConverterView::setHorizontalPadding(double p) {
    horizontalPadding_ = p;
    leading_->setConstant(p);
    trailing_->setConstant(p);
}

// The same arrangement for top and bottom: a padding of 10 takes 20 from the content's height.
void KTConverterView::setVerticalPadding(double p) {
    verticalPadding_ = p;
    top_->setConstant(p);
    bottom_->setConstant(p);
}

// Takes the input row out and puts it back at index 1 for the bottom or 0 for the top. While it is
// out, the stack holds just the output row, so either index is valid.
void KTConverterView::updateInputPosition() {
    containerStackView_->removeArrangedSubview(inputContainerView_.get());
    // Removing an arranged view from a stack leaves it as a plain subview, so it is taken out of
    // the hierarchy as well.
    inputContainerView_->removeFromSuperview();
    containerStackView_->insertArrangedSubview(inputContainerView_,
                                               UserDefaultsManager::shared().isInputAtBottom() ? 1 : 0);
}

// MARK: - the shown conversion

void KTConverterView::showInput(const ConverterInputDisplay& display) {
    // The activity's number comes from this string, but it is not refreshed here; that happens
    // when the result is set.
    inputNumberString_ = display.text;
    // Only an evaluated input is a value to save.
    inputValueDouble_ = display.evaluated ? std::optional<double>(display.value) : std::nullopt;
    isInputExpresion_ = display.isExpression;
    // The keypad is held weakly and may be gone. Its bookmark mode is on for a plain number and
    // off for an expression.
    if (auto keypad = kbView_.lock()) keypad->setBookmarkMode(!isInputExpresion_);
    inputExpressionLabel_->setHidden(!isInputExpresion_);
    cursorViewSmall_->setHidden(!isInputExpresion_);
    // The tall cursor needs both a plain number and the cursor setting. For "12+3" it is hidden
    // and the small one beside the expression shows.
    cursorView_->setHidden(isInputExpresion_ || !UserDefaultsManager::isShowCursor());
    inputExpressionLabel_->setAttributedText(MathManager::attributedExpression(
        display.expressionText, ThemeManager::ultraLightExpressionFont(13, false),
        ThemeManager::thinExpressionFont(10, false), ThemeManager::converterAccentColor(),
        ThemeManager::textColor()));
    // Fonts and colours are set along with the text, so a theme change made since the last input
    // takes effect here too.
    inputLabel_->setFont(ThemeManager::mediumFont(23, false));
    inputLabel_->setTextColor(ThemeManager::textColor());
    inputLabel_->setText(display.inputText);
}

// Takes either a complete result or none. None empties every output and closes the custom-rate
// row, while the currency codes stay as they were.
void KTConverterView::showResult(const std::optional<ConverterResult>& result) {
    if (!result) {
        // The amount of another pair must not stand under this one, nor be saved with its rate.
        conversionRateDouble_.reset();
        outputLabel_->setResultAsDouble(std::nullopt);
        outputLabel_->setText("");
        transactionFeeLabel_->setText("");
        transactionFeeLabel_->setHidden(true);
        if (customRateViewBG_->alpha() > 0) showCustomRate(false);
        // With no result text the activity loses its title too, so an old amount is not handed on.
        setConvertedResultString(std::nullopt);
        return;
    }
    conversionRateDouble_ = result->rate;
    // Code and formatter go in before the amount, so that the new number is not written in the
    // previous currency's style.
    outputLabel_->setOutputCurrencyCode(result->outputCurrencyCode);
    // The label gets its own copy, independent of the result. A null pointer clears the formatter
    // left by an earlier result.
    outputLabel_->setOutputFormatter(
        result->outputFormatter ? std::make_shared<foundation::NumberFormatter>(*result->outputFormatter)
                                : nullptr);
    outputLabel_->setResultAsDouble(result->shown);
    outputLabel_->updateResultText();
    outputLabel_->setNeedsLayout();
    transactionFeeLabel_->setText(result->feeCaption);
    // An empty caption means that no fee was applied.
    transactionFeeLabel_->setHidden(result->feeCaption.empty());
    // Runs only when the state changes; otherwise each key press would start the row's animation
    // again.
    if (result->customRate != (customRateViewBG_->alpha() > 0)) showCustomRate(result->customRate);
    // The codes go before the text. A changed code replaces the activity with an empty one, which
    // the last call then fills and makes current; in the reverse order it would stay empty.
    setInputCurrencyCode(result->inputCurrencyCode);
    setOutputCurrencyCode(result->outputCurrencyCode);
    setConvertedResultString(result->convertedResultString);
}

void KTConverterView::showCustomRate(bool show) {
    customRateViewBG_->setBackgroundColor(ThemeManager::secondaryBackgroundColor());
    if (show) {
        auto& group = UserDefaultsManager::shared().appGroupDefaults();
        customRateTitleLabel_->setText(foundation::T("Custom"));
        customRateLabel_->setText(
            "1 " + group.stringForKey(SettingsKey::customRateInputCurrencyCode).value_or("") + " = " +
            shortestDecimal(group.doubleForKey(SettingsKey::customRateValue)) + " " +
            group.stringForKey(SettingsKey::customRateOutputCurrencyCode).value_or(""));
    } else {
        customRateTitleLabel_->setText(foundation::T("Today"));
    }
    animateCustomRateRow(show);
}

// Moves the rows and fades the custom-rate row together, without touching its texts or the
// settings.
void KTConverterView::animateCustomRateRow(bool show) {
    ui::View::animate(0.3, [this, show] {
        customRateViewBG_->setAlpha(show ? 1 : 0);
        // 44 is the row's height of 36 plus a gap of 8.
        currencyViewBottom_->setConstant(show ? -44 : 0);
        // Laying out inside the block is what makes the constraint change glide; otherwise it
        // would jump at the next layout pass.
        layoutIfNeeded();
    });
}

// The row starts closing at once, without waiting for an answer. The stored custom-rate setting is
// not changed here, so turning it off is up to the delegate.
void KTConverterView::customRateBtnTapped() {
    animateCustomRateRow(false);
    send(KTConverterViewDelegate::Op::cvCustomRateBtnTapped,
         [](KTConverterViewDelegate& d) { d.cvCustomRateBtnTapped(); });
}

// Reapplies theme, fonts and the focus button to existing views, so it can be repeated after any
// settings change. It leaves the shown conversion alone, apart from having the output label redraw
// its text.
void KTConverterView::updateAppearance() {
    const bool light = isLight();
    setBackgroundColor(graphics::Color{0, 0, 0, 0});
    contentView_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    const double scale = UserDefaultsManager::shared().fontScaleFactor();
    // The bar above the keyboard has its own fixed grey for each mode. The "Private" label derives
    // its colour from that grey, so it stays readable if the grey is changed.
    const graphics::Color barColor =
        light ? graphics::Color::hsb(0.59, 0.05, 0.83, 1) : graphics::Color::hsb(0, 0, 0.08, 1);
    kbAccessoryView_->setBackgroundColor(barColor);
    // The user's font step is added to 14 first, and the sum is then scaled by the system's text
    // size.
    const graphics::Font barFont = graphics::Font::systemFont(
        graphics::FontMetrics::body().scaledValue(scale + 14),
        graphics::isBoldTextEnabled() ? graphics::FontWeight::medium : graphics::FontWeight::regular);
    kbPrivateLabel_->setFont(barFont);
    kbPrivateLabel_->setTextColor(contrastingTextColor(barColor));
    kbPrivateSwitch_->setOnTintColor(ThemeManager::tintColor());
    kbDismissBtn_->setTitleColor(ThemeManager::tintColor(), ui::stateNormal);
    kbDismissBtn_->setTitleFont(barFont);
    // The title is typed over the black dimming of the input row, in either theme.
    bookmarkTextField_->setTextColor(graphics::Color{1, 1, 1, 1});
    bookmarkTextField_->setTintColor(ThemeManager::tintColor());
    cursorView_->setBackgroundColor(ThemeManager::tintColor());
    cursorViewSmall_->setBackgroundColor(ThemeManager::tintColor());
    outputCurrencyNameLabel_->setTextColor(ThemeManager::accentColor());
    outputLabel_->setTextColor(ThemeManager::accentColor());
    inputCurrencyNameLabel_->setTextColor(ThemeManager::secondaryTextColor());
    transactionFeeLabel_->setTextColor(ThemeManager::accentColor());
    transactionFeeLabel_->setFont(ThemeManager::scaledRegularFont(scale + 12, true));
    customRateLabel_->setFont(graphics::Font::systemFont(scale + 12));
    customRateLabel_->setTextColor(ThemeManager::secondaryTextColor());
    customRateTitleLabel_->setFont(graphics::Font::systemFont(scale + 12));
    customRateTitleLabel_->setTextColor(ThemeManager::secondaryTextColor().withAlphaComponent(0.5));
    customRateCloseBtn_->setTitleColor(light ? ThemeManager::operatorKeyColor() : ThemeManager::tintColor(),
                                       ui::stateNormal);
    inputCurrencyCodeBtn_->setTitleFont(ThemeManager::mediumFont(23, false));
    outputCurrencyCodeBtn_->setTitleFont(ThemeManager::mediumFont(23, false));
    inputCurrencyCodeBtn_->setTitleColor(ThemeManager::textColor(), ui::stateNormal);
    outputCurrencyCodeBtn_->setTitleColor(ThemeManager::accentColor(), ui::stateNormal);
    inputLabel_->setTextColor(ThemeManager::textColor());
    // Has the label rebuild its text from the amount it already holds, so the new colour applies
    // without a new conversion.
    outputLabel_->updateResultText();

    auto& settings = UserDefaultsManager::shared();
    focusIndicatorBtn_->setTitleFont(graphics::Font::systemFont(
        graphics::FontMetrics::body().scaledValue(14),
        graphics::isBoldTextEnabled() ? graphics::FontWeight::medium : graphics::FontWeight::regular));
    focusIndicatorBtn_->setBackgroundImage(
        solidImage(ThemeManager::secondaryTextColor().withAlphaComponent(0.5)), ui::stateHighlighted);
    // Used for the image's width, its height and the drawing rectangle, so the symbol grows with
    // the text size.
    const double symbol = ThemeManager::symbolConfiguration(ThemeManager::regularFont(16)).pointSize;
    // The accent colour means the filter is being applied; the secondary colour means it is paused
    // by a tap on the button.
    const auto tint = settings.isFocusFilterTempEnabled() ? ThemeManager::accentColor()
                                                          : ThemeManager::secondaryTextColor();
    // Drawn at the screen's scale so that the symbol stays sharp.
    focusIndicatorBtn_->setImage(
        graphics::ImageRenderer(graphics::Size{symbol, symbol}, ui::Screen::main().scale)
            .image([&](graphics::GraphicsContext& ctx) {
                ctx.drawSymbol("moon.circle.fill", graphics::Rect{0, 0, symbol, symbol}, tint);
            }),
        ui::stateNormal);
    focusIndicatorBtn_->setTitleColor(tint, ui::stateNormal);
    focusIndicatorBtn_->setAlpha(0.8);
    focusIndicatorBtn_->setBackgroundColor(ThemeManager::backgroundColor());
    // Depends on the focus filter itself, not on the temporary switch. After a tap turns the
    // filter off here, the button stays visible and can turn it on again.
    const bool hidden = !settings.isFocusFilterEnabled();
    // The block holds the two views themselves, so it does not depend on this object while the
    // animation runs.
    auto button = focusIndicatorBtn_;
    auto stack = focusContainerStackView_;
    ui::View::animate(0.3, [button, stack, hidden] {
        button->setHidden(hidden);
        stack->setHidden(hidden);
    });
}

// MARK: - the handed-off activity

void KTConverterView::setInputCurrencyCode(std::optional<std::string> code) {
    // Results arrive with the same pair again and again. Without this check each one would discard
    // the current activity and start another.
    if (code == inputCurrencyCode_) return;
    inputCurrencyCode_ = std::move(code);
    setupUserActivity();
}

void KTConverterView::setOutputCurrencyCode(std::optional<std::string> code) {
    // When both codes change, the activity is rebuilt twice, and the second one carries the
    // complete new pair.
    if (code == outputCurrencyCode_) return;
    outputCurrencyCode_ = std::move(code);
    setupUserActivity();
}

void KTConverterView::setConvertedResultString(std::optional<std::string> text) {
    convertedResultString_ = std::move(text);
    // An input of "0" is not worth handing off, so the activity is replaced by an empty one that
    // is not made current. The test is on the text, so "0.0" does not match.
    if (userActivity_ && inputNumberString_ == "0") {
        setupUserActivity();
        return;
    }
    // Title, values and identifier are filled in before the activity is announced, so that the
    // centre receives it complete.
    updateUserActivityState();
    activityCurrent_ = userActivity_.has_value();
    if (activityCurrent_) ui::UserActivityCenter::shared().becomeCurrent(this, *userActivity_);
}

void KTConverterView::setupUserActivity() {
    // The old activity resigns and is dropped.
    activityCurrent_ = false;
    // Resigning comes before the replacement, so the centre does not go on offering the activity
    // being dropped.
    ui::UserActivityCenter::shared().resignCurrent(this);
    userActivity_ = ui::UserActivity{};
    userActivity_->activityType = activityType;
    userActivity_->isEligibleForHandoff = true;
    // Made from the pair alone, so it stays the same while the user types. The identifier that
    // includes the number is cleared until the next update.
    activityPersistentIdentifier_ = activityIdentifier();
    activityTargetContentIdentifier_.clear();
    // Goes up with each rebuild, which tells a new activity from one that was merely updated.
    ++activityGeneration_;
}

// Missing parts write an empty title and an empty map over the old ones, so values of an earlier
// pair do not linger.
void KTConverterView::updateUserActivityState() {
    if (!userActivity_) return;
    userActivity_->title = activityTitle().value_or("");
    userActivity_->userInfo = activityUserInfo().value_or(std::map<std::string, std::string>{});
    activityTargetContentIdentifier_ = activityIdentifierWithNumber();
}

// For USD and EUR the prefix is followed by "_USD_EUR". With either code missing it is the prefix
// alone, so half a pair never appears.
std::string KTConverterView::activityIdentifier() const {
    if (!inputCurrencyCode_ || !outputCurrencyCode_) return activityPrefix;
    return std::string(activityPrefix) + "_" + *inputCurrencyCode_ + "_" + *outputCurrencyCode_;
}

// The same with the input in front of the pair: 100 gives the prefix and "_100_USD_EUR". It
// changes with the input, unlike the persistent identifier.
std::string KTConverterView::activityIdentifierWithNumber() const {
    if (!inputCurrencyCode_ || !outputCurrencyCode_) return activityPrefix;
    return std::string(activityPrefix) + "_" + inputNumberString_ + "_" + *inputCurrencyCode_ + "_" +
           *outputCurrencyCode_;
}

// Gives a title only when the input label has text and both codes and the result are known. It
// reads like "100 USD = 92.00 EUR", then a line break and the day.
std::optional<std::string> KTConverterView::activityTitle() const {
    if (inputLabel_->text().empty() || !inputCurrencyCode_ || !outputCurrencyCode_ || !convertedResultString_)
        return std::nullopt;
    const std::time_t now = static_cast<std::time_t>(foundation::Date::now().timeIntervalSince1970());
    std::tm local{};
    // Converts to the device's time zone, so the day matches the user's calendar. The result goes
    // into the local struct, not a buffer shared with other callers.
    localtime_r(&now, &local);
    char day[32];
    std::strftime(day, sizeof day, "%b %d, %Y", &local);
    return inputLabel_->text() + " " + *inputCurrencyCode_ + " = " + *convertedResultString_ + " " +
           *outputCurrencyCode_ + " \nas on " + day;
}

// The key names are part of the handoff's format and must match what the receiving side looks up.
// The number travels as the stored input text, not as the formatted text of the label.
std::optional<std::map<std::string, std::string>> KTConverterView::activityUserInfo() const {
    if (!inputCurrencyCode_ || !outputCurrencyCode_) return std::nullopt;
    return std::map<std::string, std::string>{{"inputCurrency", *inputCurrencyCode_},
                                              {"inputNumber", inputNumberString_},
                                              {"outputCurrency", *outputCurrencyCode_}};
}

// MARK: - actions

void KTConverterView::focusToggleTapped() {
    FeedbackManager::shared().play(0);
    auto& settings = UserDefaultsManager::shared();
    // Flips the temporary switch only and leaves the filter enabled. The button's tint is not
    // changed here; it follows at the next updateAppearance.
    settings.setIsFocusFilterTempEnabled(!settings.isFocusFilterTempEnabled());
}

void KTConverterView::performDrop(const ui::DropSession& session) {
    // A drop may carry several colours, of which the first is used. One without colours changes
    // nothing.
    if (session.colors.empty()) return;
    auto& settings = UserDefaultsManager::shared();
    settings.setThemeColorSelected(session.colors.front());
    // Stored as the custom colour too, not just as the current selection.
    settings.setCustomThemeColor(session.colors.front());
}

// Does not end editing by itself; the delegate has to close the keyboard.
void KTConverterView::dismissKBBtnTapped() {
    send(KTConverterViewDelegate::Op::cvDismissKeyboard,
         [](KTConverterViewDelegate& d) { d.cvDismissKeyboard(); });
}
