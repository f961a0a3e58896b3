/*
 * Builds the converter screen and carries events between its views and the model. The constructor
 * makes the model, the panel and the keypad. loadView then builds the containers with their
 * constraints, and viewDidLoad fills them, connects the delegates and gestures, and asks for the
 * currency pair last, when there are views to receive it. Keypad and panel calls go straight to
 * the model, whose answers come back through the converter... methods and are written into the
 * views. Layout changes adjust the constants of constraints kept as members, so the constraints
 * are built once.
 */
#include "app/converter/ConverterVC.hpp"

#include "app/converter/PasteboardClipboard.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/Device.hpp"
#include "app/preferences/SizeClasser.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/PencilInteraction.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/TransitionCoordinator.hpp"
#include "platform/ui/Window.hpp"

namespace {

// Makes the child fill the parent. The child becomes a subview before the constraints are
// activated, because edges can be tied only between views of one hierarchy.
void pin(const std::shared_ptr<ui::View>& child, const std::shared_ptr<ui::View>& parent) {
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(child);
    ui::LayoutConstraint::activate({child->leadingAnchor().constraintEqualTo(parent->leadingAnchor()),
                                    child->trailingAnchor().constraintEqualTo(parent->trailingAnchor()),
                                    child->topAnchor().constraintEqualTo(parent->topAnchor()),
                                    child->bottomAnchor().constraintEqualTo(parent->bottomAnchor())});
}

// Mode 1 gives opaque white and every other value gives black. updateDefaultUI makes the same test
// with the colours reversed for the refresh label, so the two tests must change together or the
// text loses its contrast.
graphics::Color themeBackground() {
    return UserDefaultsManager::shared().themeModeSelected() == 1 ? graphics::Color{1, 1, 1, 1}
                                                                  : graphics::Color{0, 0, 0, 1};
}

} // namespace

ConverterVC::ConverterVC(ConverterModel::Services services) : services_(std::move(services)) {
    // Only services left empty are filled in, so a caller's own objects stay in use. This happens
    // before the model is made, because the model is given these same services.
    if (!services_.forex) services_.forex = KTCurrencyManager::shared().forex();
    if (!services_.undoManager) services_.undoManager = std::make_shared<foundation::UndoManager>();
    if (!services_.clipboard) services_.clipboard = std::make_shared<PasteboardClipboard>();
    model_ = ConverterModel::make(services_);
    // One set of services for the screen and its model, so a pull to refresh also reloads the
    // widgets when the embedding screen named no reloader.
    services_ = model_->services();
    // Both views exist from construction on, before any view is loaded, but they join the view
    // tree only in setupSubviews.
    converterView_ = KTConverterView::make();
    keyboardView_ = KTKeyboardView::make();
}

void ConverterVC::setInputNumberString(const std::string& text) {
    std::weak_ptr<ConverterModel> weak = model_;
    // The posted task holds its own copy of the text and only a weak reference to the model. If
    // the model is gone when the run loop reaches the task, the text is dropped.
    foundation::RunLoop::main().post([weak, text] {
        if (auto model = weak.lock()) model->setInputNumberString(text);
    });
}

// MARK: - construction

void ConverterVC::loadView() {
    auto root = ui::make<ui::View>();
    setView(root);
    scrollView_ = ui::make<ui::ScrollView>();
    // The content is kept exactly as large as the scroll view, so without this there would be
    // nothing to scroll and a pull to refresh could not begin.
    scrollView_->setAlwaysBounceVertical(true);
    // The constraints below already use the container's safe area, so an automatic inset here
    // would count the same margin twice.
    scrollView_->setContentInsetAdjustmentBehavior(ui::ScrollView::ContentInsetAdjustmentBehavior::never);
    pin(scrollView_, root);
    // Placed by frame so that the scroll offset moves it; laid out inside by constraints.
    mainContainerView_ = ui::make<ui::View>();
    scrollView_->addSubview(mainContainerView_);
    converterContainerView_ = ui::make<ui::View>();
    keyboardContainerView_ = ui::make<ui::View>();
    notifyLabel_ = ui::make<HKLabelWithTextInsets>();
    // The notice label comes last so that it lies above the panel it overlaps.
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{converterContainerView_,
                                                                    keyboardContainerView_, notifyLabel_}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        mainContainerView_->addSubview(v);
    }
    auto& safe = mainContainerView_->safeAreaLayoutGuide();
    // This constraint and the next are kept because updateLayout changes their constants. The 10
    // and -30 given here hold until a layout is applied.
    kbcTop_ =
        keyboardContainerView_->topAnchor().constraintEqualTo(converterContainerView_->bottomAnchor(), 10);
    kbcBottom_ = keyboardContainerView_->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -30);
    // The panel takes three tenths of the whole container's height, and the keypad fills what is
    // left between its top and bottom constraints. In a container 800 high without safe-area
    // insets, the panel is 240 and the keypad 800 - 240 - 10 - 30 = 520.
    auto panelHeight =
        converterContainerView_->heightAnchor().constraintEqualTo(mainContainerView_->heightAnchor(), 0.3, 0);
    ui::LayoutConstraint::activate({
        converterContainerView_->topAnchor().constraintEqualTo(safe.topAnchor()),
        converterContainerView_->leadingAnchor().constraintEqualTo(mainContainerView_->leadingAnchor()),
        converterContainerView_->trailingAnchor().constraintEqualTo(mainContainerView_->trailingAnchor()),
        panelHeight,
        kbcTop_,
        kbcBottom_,
        keyboardContainerView_->leadingAnchor().constraintEqualTo(mainContainerView_->leadingAnchor()),
        keyboardContainerView_->trailingAnchor().constraintEqualTo(mainContainerView_->trailingAnchor()),
        notifyLabel_->centerXAnchor().constraintEqualTo(converterContainerView_->centerXAnchor()),
        notifyLabel_->topAnchor().constraintEqualTo(converterContainerView_->topAnchor(), 4),
    });
}

// Needs the containers and the scroll view made by loadView, so it must not run before the view is
// loaded.
void ConverterVC::setupSubviews() {
    auto self = this->self<ConverterVC>();
    converterView_->setDelegate(std::static_pointer_cast<KTConverterViewDelegate>(self));
    pin(converterView_, converterContainerView_);
    keyboardView_->setDelegate(std::static_pointer_cast<KTKeyboardViewDelegate>(self));
    keyboardView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    keyboardContainerView_->addSubview(keyboardView_);
    // The keypad is not placed with pin, because its two side constraints have to be kept for
    // updateLayout to inset them.
    kbLeading_ = keyboardView_->leadingAnchor().constraintEqualTo(keyboardContainerView_->leadingAnchor());
    kbTrailing_ = keyboardView_->trailingAnchor().constraintEqualTo(keyboardContainerView_->trailingAnchor());
    ui::LayoutConstraint::activate(
        {kbLeading_, kbTrailing_,
         keyboardView_->topAnchor().constraintEqualTo(keyboardContainerView_->topAnchor()),
         keyboardView_->bottomAnchor().constraintEqualTo(keyboardContainerView_->bottomAnchor())});
    // The keypad's content follows the keypad's size set by these constraints.
    const auto& keys = keyboardView_->contentView();
    keys->removeFromSuperview();
    pin(keys, keyboardView_);
    converterView_->setKbView(keyboardView_);
    // Connected before viewDidLoad asks the model for the currencies, so that whatever the model
    // reports then has a receiver.
    model_->setDelegate(std::static_pointer_cast<ConverterModelDelegate>(self));
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    // This controller is also the delegate of the double tap added in viewDidLoad, so
    // shouldReceiveTouch is asked about both recognizers.
    scrollView_->panGestureRecognizer()->setDelegate(
        std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
}

void ConverterVC::setupRefreshView() {
    refreshLabel_ = ui::make<ui::Label>();
    refreshLabel_->setTextAlignment(ui::TextAlignment::center);
    refreshLabel_->setNumberOfLines(1);
    refreshLabel_->setFont(graphics::Font::systemFont(14));
    refreshLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    scrollView_->addSubview(refreshLabel_);
    // With a constant of 0 the label ends where the content begins, just above the visible area,
    // and the spinner sits on top of it. Pulling the content down brings both into view, and a
    // positive constant moves them down into the screen.
    refreshVertical_ = refreshLabel_->bottomAnchor().constraintEqualTo(mainContainerView_->topAnchor());
    refreshLoadingView_ = ui::make<KTLoadingView>();
    // Its set-up makes it square at the width it has then.
    refreshLoadingView_->setFrame(ui::Rect{0, 0, 20, 20});
    refreshLoadingView_->setLoadingStyle(LoadingStyle::bouncy);
    refreshLoadingView_->setOffsetY(3);
    refreshLoadingView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    scrollView_->addSubview(refreshLoadingView_);
    refreshLoadingView_->setupLoading();
    ui::LayoutConstraint::activate({
        refreshVertical_,
        refreshLabel_->centerXAnchor().constraintEqualTo(scrollView_->centerXAnchor()),
        refreshLoadingView_->bottomAnchor().constraintEqualTo(refreshLabel_->topAnchor()),
        refreshLoadingView_->centerXAnchor().constraintEqualTo(refreshLabel_->centerXAnchor()),
    });
}

// Needs the label and spinner from setupRefreshView. It does not compare with the previous state,
// so a repeated call starts or stops the spinner and runs the animation again.
void ConverterVC::setRefreshActivated(bool activated) {
    refreshActivated_ = activated;
    if (activated) {
        refreshLoadingView_->startLoading();
        refreshVertical_->setConstant(30);
        // The new constant takes effect at the next layout, so laying out inside the block is what
        // turns the jump of 30 points into a movement.
        ui::View::animate(0.3, [this] { view()->layoutIfNeeded(); });
    } else {
        refreshLoadingView_->stopLoading();
        refreshVertical_->setConstant(0);
        // The way back waits 0.3 seconds and then takes 0.3, so the label is at rest about 0.6
        // seconds after the call.
        ui::View::animate(0.3, 0.3, 0, [this] { view()->layoutIfNeeded(); });
    }
}

void ConverterVC::viewDidLoad() {
    HKViewController::viewDidLoad();
    setupSubviews();
    setupRefreshView();
    auto pencil = std::make_shared<ui::PencilInteraction>();
    // The closures below are held by views and recognizers that this controller owns. A strong
    // reference in them would form a cycle and keep the screen alive for good.
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    pencil->onTap = [weak](ui::PencilInteraction&) {
        if (auto self = weak.lock()) self->pencilInteractionDidTap();
    };
    view()->addInteraction(pencil);
    // Swipes on the input row: left undoes, right redoes.
    auto swipe = [weak](unsigned direction, void (ConverterVC::*handler)()) {
        // The handler is a member function pointer, so one helper serves both directions, and the
        // swipe does nothing once the screen is gone.
        auto recognizer =
            std::make_shared<ui::SwipeGestureRecognizer>([weak, handler](ui::GestureRecognizer&) {
                if (auto self = weak.lock()) (self.get()->*handler)();
            });
        recognizer->direction = direction;
        return recognizer;
    };
    undoGesture_ = swipe(ui::swipeLeft, &ConverterVC::handleLeftSwipe);
    redoGesture_ = swipe(ui::swipeRight, &ConverterVC::handleRightSwipe);
    converterView_->inputContainerView()->addGestureRecognizer(undoGesture_);
    converterView_->inputContainerView()->addGestureRecognizer(redoGesture_);
    // A double tap on the panel, away from its buttons, opens the widget preview.
    auto doubleTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleDoubleTap();
    });
    doubleTap->numberOfTapsRequired = 2;
    doubleTap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self<ConverterVC>()));
    converterView_->addGestureRecognizer(doubleTap);
    // The panel stays invisible while it is styled and filled, and viewDidAppear fades it in after
    // the layout has been applied.
    converterView_->setAlpha(0);
    converterView_->setAccessibilityIdentifier("ConverterView");
    updateDefaultUI();
    // Comes last because the answer writes into the panel. Passing false fills the rows directly,
    // without the slide.
    model_->updateCurrencies(false);
}

// Runs at every appearance, not just the first. The fade is visible only the first time, since the
// panel's alpha is already 1 afterwards.
void ConverterVC::viewDidAppear(bool animated) {
    HKViewController::viewDidAppear(animated);
    keyboardView_->becomeFirstResponder();
    updateLayout();
    ui::View::animate(0.3, [this] { converterView_->setAlpha(1); });
}

void ConverterVC::viewDidLayoutSubviews() {
    HKViewController::viewDidLayoutSubviews();
    const ui::Rect bounds = scrollView_->bounds();
    // Only the sizes are compared, because scrolling moves the origin of the bounds while the
    // container stays at 0, 0 in the content. Skipping an equal size also keeps an unchanged pass
    // from asking for another.
    if (mainContainerView_->frame().size != bounds.size) {
        mainContainerView_->setFrame({0, 0, bounds.width(), bounds.height()});
        scrollView_->setContentSize(bounds.size);
    }
    updateLayout();
}

// The layout constants change during the transition, so they move along with it. The theme refresh
// and the closing of presented screens wait until it has ended.
void ConverterVC::viewWillTransitionToSize(ui::Size size, ui::TransitionCoordinator& coordinator) {
    HKViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    coordinator.animateAlongsideTransition(
        [weak] {
            if (auto s = weak.lock()) s->updateLayout();
        },
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            s->updateDefaultUI();
            // A sheet or popover closes on rotation or resize.
            if (auto* window = ui::Application::shared().keyWindow())
                if (auto root = window->rootViewController(); root && root->presentedViewController())
                    root->dismiss(false);
            // A screen may have been presented by this controller rather than by the window's
            // root, so both are checked.
            if (s->presentedViewController()) s->dismiss(false);
            s->converterView_->setNeedsLayout();
        });
}

// MARK: - layout and theme

void ConverterVC::updateLayout() {
    // When no layout fits, only the panel's padding is set and the keypad's constraints keep their
    // last values, which are those from loadView if none was ever applied.
    appliedLayout_ =
        ConverterLayout::forClass(SizeClasser::make(traitCollection()), Device::current().diagonal());
    // Set once a pass: a padding set twice would ask for another pass every time.
    if (!appliedLayout_) {
        converterView_->setHorizontalPadding(25);
        return;
    }
    const ConverterLayout& l = *appliedLayout_;
    converterView_->setHorizontalPadding(l.panelPadding);
    if (l.panelFlush) converterView_->setVerticalPadding(0);
    kbcTop_->setConstant(l.keypadTop);
    kbLeading_->setConstant(l.keypadSides);
    // A trailing constant counts to the right, so the inset is negated: with sides of 8 the
    // constants are 8 and -8, and the keypad is 16 narrower than its container.
    kbTrailing_->setConstant(-l.keypadSides);
    // Used with its sign as given, unlike the trailing side: a negative value lifts the keypad, as
    // the initial -30 does.
    kbcBottom_->setConstant(l.keypadBottom);
}

void ConverterVC::updateDefaultUI() {
    HKViewController::updateDefaultUI();
    const graphics::Color base = themeBackground();
    view()->setBackgroundColor(base);
    converterContainerView_->setBackgroundColor(base);
    scrollView_->setBackgroundColor(base);
    // The label exists only after setupRefreshView, so a theme refresh before that has to pass
    // over it.
    if (refreshLabel_)
        refreshLabel_->setTextColor(UserDefaultsManager::shared().themeModeSelected() == 1
                                        ? graphics::Color{0, 0, 0, 1}
                                        : graphics::Color{1, 1, 1, 1});
    // The embedding screen's view takes the same colour, so no differing edge shows around the
    // converter.
    if (auto p = parent()) p->view()->setBackgroundColor(base);
    notifyLabel_->setBackgroundColor(ThemeManager::accentColor());
    notifyLabel_->setTextColor(ThemeManager::secondaryBackgroundColor());
    notifyLabel_->setFont(graphics::Font::systemFont(12));
    // Every theme refresh hides the notice label, so a notice still showing ends here. One that
    // should stay visible has to be shown after the refresh.
    notifyLabel_->setAlpha(0);
    converterView_->updateAppearance();
    keyboardView_->updateAppearance();
}

// MARK: - currencies

void ConverterVC::updateCurrencies(bool animated) {
    model_->updateCurrencies(animated);
}

void ConverterVC::loadCurrencyObjects() {
    model_->loadCurrencyObjects();
}

void ConverterVC::converterCurrenciesChanged(const ConverterCurrencyChange& change) {
    // Reads the pair from the model when it runs, not when the change arrives. In the animated
    // case the rows therefore show whatever pair is current once they have slid out, and both rows
    // are written whichever one changed.
    auto fill = [this] {
        // Comes before the early return because the animated path has hidden this label. Otherwise
        // a missing currency would leave it invisible.
        converterView_->outputLabel()->setAlpha(1);
        const auto& in = model_->inputCurrencyObject();
        const auto& out = model_->outputCurrencyObject();
        // If either currency is missing, both rows keep what they showed, so the panel never shows
        // half a pair.
        if (!in || !out) return;
        converterView_->inputCurrencyCodeBtn()->setTitle(in->code, ui::stateNormal);
        converterView_->outputCurrencyCodeBtn()->setTitle(out->code, ui::stateNormal);
        converterView_->inputCurrencyNameLabel()->setText(foundation::localizedCapitalized(in->name));
        converterView_->outputCurrencyNameLabel()->setText(foundation::localizedCapitalized(out->name));
        converterView_->inputFlagBtn()->setImage(in->FlagUIImage(), ui::stateNormal);
        converterView_->outputFlagBtn()->setImage(out->FlagUIImage(), ui::stateNormal);
    };
    if (!change.animated) {
        fill();
        return;
    }
    // The changed rows slide aside, take their new currency and come back.
    auto panel = converterView_;
    // Hidden at once, so that the old amount does not stand beside the new currency during the
    // slide.
    panel->outputLabel()->setAlpha(0);
    ui::View::animate(
        0.3, 0, 0,
        [panel, change] {
            if (change.inputChanged) {
                panel->inputLeadingConstraint()->setConstant(-200);
                panel->inputTrailingConstraint()->setConstant(-200);
            }
            if (change.outputChanged) {
                panel->outputLeadingConstraint()->setConstant(-200);
                panel->outputTrailingConstraint()->setConstant(-200);
            }
            panel->layoutIfNeeded();
        },
        [panel, fill](bool) {
            fill();
            // The whole change takes about 0.6 seconds: 0.3 to slide out, a pause of 0.1, then 0.2
            // to come back.
            ui::View::animate(0.2, 0.1, 0, [panel] {
                // Zero is the resting value of all four constants, so they are reset together
                // without asking which row had moved.
                for (auto* c : {&panel->inputLeadingConstraint(), &panel->inputTrailingConstraint(),
                                &panel->outputLeadingConstraint(), &panel->outputTrailingConstraint()})
                    (*c)->setConstant(0);
                panel->layoutIfNeeded();
            });
        });
}

// MARK: - model → panel

void ConverterVC::cvUpdateCalculationWithInputNumber(double value) {
    model_->cvUpdateCalculationWithInputNumber(value);
}

// While the all-clear flag is set, a report of "0" leaves it standing, whereas a report of "7"
// drops it before the panel is drawn.
void ConverterVC::converterInputChanged(const ConverterInputDisplay& display) {
    // Any edit after a pencil all clear forgets the saved text, so a later double tap cannot
    // silently throw the edit away.
    if (isAllCleared_ && display.text != "0") isAllCleared_ = false;
    converterView_->showInput(display);
}

// An empty result is passed on too, so the panel learns that there is no amount to show. The model
// sends only operations this class overrides, so removing one of these methods silently stops that
// report.
void ConverterVC::converterResultChanged(const std::optional<ConverterResult>& result) {
    converterView_->showResult(result);
}

void ConverterVC::converterPlayFeedback(int kind) {
    // The kinds 0 to 17 fit into eight bits. A value above 255 would wrap to a different kind, as
    // 300 would become 44.
    FeedbackManager::shared().play(static_cast<std::uint8_t>(kind));
}

void ConverterVC::converterShake(ShakeTarget target) {
    // Any target other than the input label shakes the expression label, so a new ShakeTarget
    // value needs its own case here.
    const auto& label = target == ShakeTarget::inputLabel ? converterView_->inputLabel()
                                                          : converterView_->inputExpressionLabel();
    shake(label, 4, 1, 0, ShakeDirection::horizontal, 4, 0.06);
}

void ConverterVC::converterShowNotice(const ConverterNotice& notice) {
    notifyLabel_->layer().setCornerRadius(6);
    notifyLabel_->setClipsToBounds(true);
    notifyLabel_->setTextInsets({7, 10, 7, 10});
    notifyLabel_->setText(notice.text);
    // An error stands apart from the accent colour of the notices that confirm.
    notifyLabel_->setBackgroundColor(notice.isError ? ThemeManager::secondaryBackgroundColor()
                                                    : ThemeManager::accentColor());
    notifyLabel_->setTextColor(notice.isError ? ThemeManager::secondaryTextColor()
                                              : ThemeManager::secondaryBackgroundColor());
    notifyLabel_->setAlpha(1);
    // The second argument is the delay: the notice stays for 1 second and fades over 0.15, so it
    // is gone after 1.15. The block holds the label itself, not the controller, so the fade does
    // not depend on the screen still existing.
    ui::View::animate(ConverterNotice::fadeSeconds, ConverterNotice::visibleSeconds, 0,
                      [label = notifyLabel_] { label->setAlpha(0); });
}

void ConverterVC::converterRefreshTheme() {
    // This is the full refresh, so it also hides a notice that is showing.
    updateDefaultUI();
}

void ConverterVC::converterArrangeKeys() {
    keyboardView_->arrangeKeys();
}

// MARK: - keypad → model

void ConverterVC::handleLeftSwipe() {
    // Goes to the model's own swipe method rather than to kbUndo, so a swipe and the undo key can
    // behave differently. The right swipe and kbRedo are separated in the same way.
    model_->handleLeftSwipe();
}
void ConverterVC::handleRightSwipe() {
    model_->handleRightSwipe();
}
void ConverterVC::cvCustomRateBtnTapped() {
    model_->customRateBtnTapped();
}

// The key methods from here on keep no state and touch no view. Each hands its arguments to the
// model unchanged, and the screen changes only when the model reports back through its delegate
// methods.
void ConverterVC::kbUndo() {
    model_->kbUndo();
}
void ConverterVC::kbRedo() {
    model_->kbRedo();
}
void ConverterVC::kbCopy() {
    model_->kbCopy();
}
void ConverterVC::kbPasteWithDisableHaptic(bool disableHaptic) {
    model_->kbPasteWithDisableHaptic(disableHaptic);
}
void ConverterVC::kbAllClear() {
    model_->kbAllClear();
}
void ConverterVC::kbBackspaceTapped() {
    model_->kbBackspaceTapped();
}
void ConverterVC::kbNumberBtnTappedWithValueString(const std::string& v) {
    model_->kbNumberBtnTappedWithValueString(v);
}
void ConverterVC::kbDecimalBtnTappedWithValueString(const std::string& v) {
    model_->kbDecimalBtnTappedWithValueString(v);
}
void ConverterVC::kbOperatorTappedWithValueString(const std::string& v) {
    model_->kbOperatorTappedWithValueString(v);
}
void ConverterVC::kbPercentageTappedWithValueString(const std::string& v) {
    model_->kbPercentageTappedWithValueString(v);
}
void ConverterVC::kbAddTransactionfee() {
    model_->kbAddTransactionfee();
}
void ConverterVC::kbSubTransactionfee() {
    model_->kbSubTransactionfee();
}
void ConverterVC::kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>& codes) {
    model_->kbQuickCurrencyChangeWithCurrencyArray(codes);
}
// The codes and the rate reach the model just as the key sent them, so any rule about their
// number, order or range belongs in the model.
void ConverterVC::kbCustomRateWithCurrencyArray(const std::vector<std::string>& codes, double rate) {
    model_->kbCustomRateWithCurrencyArray(codes, rate);
}
void ConverterVC::kbSwapBtnTapped() {
    model_->kbSwapBtnTapped();
}
// Calls a different model method from kbAllClear, so the two need not act alike and should not be
// merged on the strength of their names.
void ConverterVC::kbACBtnTapped() {
    model_->kbACBtnTapped();
}
