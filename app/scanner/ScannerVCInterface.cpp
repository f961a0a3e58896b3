// The interface file "ScannerVC": the preview fills the screen under the top bar, with the
// photo, the dimmed overlay and its window, the hint, the interruption notices and the spinner on
// it; a bar of region and reset buttons at its top; the list of amounts over the bottom panel; the
// bottom panel holds the shutter while the camera runs, else the two currency rows and the report
// button.
#include "app/pickers/ScreenParts.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

namespace {

// Turns a call on the scanner into a button handler. The handler holds the scanner weakly, so a
// button in its view tree does not keep it alive. The locked pointer keeps it alive for the length
// of the call, and a tap that comes after it is gone does nothing.
template <class F> ui::Control::Handler action(std::weak_ptr<ui::ViewController> weak, F f) {
    return [weak, f](ui::Control&) {
        if (auto s = std::dynamic_pointer_cast<ScannerVC>(weak.lock())) f(*s);
    };
}

std::shared_ptr<ui::StackView> stack(ui::StackView::Axis axis, double spacing) {
    auto s = ui::make<ui::StackView>();
    s->setAxis(axis);
    s->setSpacing(spacing);
    return s;
}

// Ties all four edges, so the view follows the other at any size. Both views must already be in
// one tree, because a constraint can only join views with a common ancestor; build therefore calls
// addConstrained for each pair first.
void pin(ui::View& view, ui::View& to) {
    ui::LayoutConstraint::activate({
        view.topAnchor().constraintEqualTo(to.topAnchor()),
        view.bottomAnchor().constraintEqualTo(to.bottomAnchor()),
        view.leadingAnchor().constraintEqualTo(to.leadingAnchor()),
        view.trailingAnchor().constraintEqualTo(to.trailingAnchor()),
    });
}

} // namespace

// The arrow between the two rows: a symbol of a fixed size, so the stack can place it.
class ArrowView final : public ui::ImageView {
  public:
    ui::Size intrinsicContentSize() const override { return {18, 18}; }
};

struct ScannerVCFile {
    // Works in a fixed order: create the views, put them under their parents, constrain them, wire
    // the handlers, then store them in the scanner. The scanner's view fields are filled only near
    // the end, so nothing called earlier in here may rely on them. The help, unavailable and
    // region labels get no text here.
    static std::shared_ptr<ui::View> build(ScannerVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto preview = ui::make<PreviewView>();
        auto photo = ui::make<ui::ImageView>();
        photo->setContentMode(ui::ContentMode::scaleAspectFill);
        // Filling the view crops the photo, and without clipping the overflow would be drawn
        // outside the preview. A 300 x 400 photo in a 400 x 400 view is scaled by 4/3 to 400 x
        // 533, which leaves 133 points of height to cut.
        photo->setClipsToBounds(true);
        // A plain view with two jobs: recognition tints its background green or red at half
        // strength, and the tap recognizer added below listens on it.
        auto capture = ui::make<ui::View>();
        auto help = ui::make<ui::Label>();
        help->setTextAlignment(graphics::TextAlignment::center);
        auto unavailable = ui::make<ui::Label>();
        unavailable->setTextAlignment(graphics::TextAlignment::center);
        // The notice, the resume button and the spinner share the centre of the preview, so the
        // first two start hidden to keep them from covering each other.
        unavailable->setHidden(true);
        auto resume = ui::make<KT3DTouchButton>();
        resume->setTitle(foundation::T("Tap to resume"), ui::stateNormal);
        resume->setTitleColor(graphics::Color{1, 1, 1, 1}, ui::stateNormal);
        resume->setHidden(true);

        auto settingsBar = stack(ui::StackView::Axis::horizontal, 8);
        settingsBar->setAlignment(ui::StackView::Alignment::center);
        auto regionTitle = ui::make<ui::Label>();
        auto regionBtn = ui::make<KT3DTouchButton>();
        regionBtn->setAccessibilityIdentifier("scanRegionBtn");
        regionBtn->setContentEdgeInsets(ui::EdgeInsets{6, 12, 6, 12});
        // An empty view has no width of its own, so it can take up the spare room, which keeps the
        // region title and button at the leading end and the reset button at the trailing end.
        auto spacer = ui::make<ui::View>();
        auto resetStack = stack(ui::StackView::Axis::horizontal, 0);
        auto resetBtn = ui::make<KT3DTouchButton>();
        resetBtn->setAccessibilityIdentifier("scanResetBtn");
        resetBtn->setContentEdgeInsets(ui::EdgeInsets{6, 12, 6, 12});
        resetStack->addArrangedSubview(resetBtn);
        for (const auto& v :
             std::vector<std::shared_ptr<ui::View>>{regionTitle, regionBtn, spacer, resetStack})
            settingsBar->addArrangedSubview(v);

        auto list = DetectedNumbersView::make();
        // Stays hidden until selectDetectedNumber is given at least two amounts. It is not in a
        // stack, so it keeps its 56 points while hidden and the hint placed above it does not
        // jump.
        list->setHidden(true);

        auto bottom = ui::make<ui::View>();
        auto shutterContainer = ui::make<ui::View>();
        shutterContainer->setHidden(true); // shown once the camera is configured
        auto shutter = ui::make<ui::Button>(ui::Button::Type::custom);
        shutter->setAccessibilityIdentifier("shutterBtn");
        auto output = stack(ui::StackView::Axis::vertical, 10);
        auto currencies = ui::make<ui::View>();
        auto rows = stack(ui::StackView::Axis::vertical, 4);
        auto inputRow = stack(ui::StackView::Axis::horizontal, 12);
        // With just two items, equal spacing puts all the free width between them: the currency
        // code sits at one end of the row and the number at the other.
        inputRow->setDistribution(ui::StackView::Distribution::equalSpacing);
        inputRow->setAlignment(ui::StackView::Alignment::center);
        auto outputRow = stack(ui::StackView::Axis::horizontal, 12);
        outputRow->setDistribution(ui::StackView::Distribution::equalSpacing);
        outputRow->setAlignment(ui::StackView::Alignment::center);
        auto inCode = ui::make<KT3DTouchButton>();
        auto outCode = ui::make<KT3DTouchButton>();
        auto inNumber = ui::make<ui::Label>();
        auto outNumber = ui::make<HKLabelWithShrinkingText>();
        auto arrow = ui::make<ArrowView>();
        arrow->setContentMode(ui::ContentMode::scaleAspectFit);
        inputRow->addArrangedSubview(inCode);
        inputRow->addArrangedSubview(inNumber);
        outputRow->addArrangedSubview(outCode);
        outputRow->addArrangedSubview(outNumber);
        auto report = ui::make<KT3DTouchButton>();
        // A hidden item takes no room in a stack, so the output stack is empty until the report
        // button is shown.
        report->setHidden(true);
        output->addArrangedSubview(report);
        auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::large);

        // Parents come before constraints, and the order within each list is the drawing order.
        // The preview fills the container, so it has to come first or it would cover the list, the
        // bottom panel and the bar.
        addConstrained(*container, {preview, list, bottom, settingsBar});
        // The tint must lie over the photo but under the labels and the resume button. Were the
        // capture view added after the button, it would take the button's taps.
        addConstrained(*preview, {photo, capture, help, unavailable, resume, spinner});
        // These three share one area. The panel is 180 high, so the shutter spans 54 to 126 from
        // its top, while the currency view spans 12 to 168 and lies above it. The currency view
        // must be hidden for the shutter to receive taps.
        addConstrained(*bottom, {shutterContainer, currencies, output});
        addConstrained(*shutterContainer, {shutter});
        addConstrained(*currencies, {rows});
        pin(*preview, *container);
        pin(*photo, *preview);
        pin(*capture, *preview);
        pin(*shutterContainer, *bottom);
        // Heights build up from the bottom edge: the panel takes 180 points, the list the next 56,
        // and the hint ends 14 above that, 250 from the bottom. Changing one of the fixed heights
        // moves everything stacked on it.
        ui::LayoutConstraint::activate({
            settingsBar->topAnchor().constraintEqualTo(container->topAnchor(), 10),
            settingsBar->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
            settingsBar->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -16),
            settingsBar->heightAnchor().constraintEqualToConstant(32),
            help->centerXAnchor().constraintEqualTo(preview->centerXAnchor()),
            help->bottomAnchor().constraintEqualTo(list->topAnchor(), -14),
            unavailable->centerXAnchor().constraintEqualTo(preview->centerXAnchor()),
            unavailable->centerYAnchor().constraintEqualTo(preview->centerYAnchor()),
            resume->centerXAnchor().constraintEqualTo(preview->centerXAnchor()),
            resume->centerYAnchor().constraintEqualTo(preview->centerYAnchor()),
            spinner->centerXAnchor().constraintEqualTo(preview->centerXAnchor()),
            spinner->centerYAnchor().constraintEqualTo(preview->centerYAnchor()),
            list->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            list->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            list->bottomAnchor().constraintEqualTo(bottom->topAnchor()),
            list->heightAnchor().constraintEqualToConstant(56),
            bottom->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            bottom->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            bottom->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
            bottom->heightAnchor().constraintEqualToConstant(180),
            shutter->centerXAnchor().constraintEqualTo(shutterContainer->centerXAnchor()),
            shutter->centerYAnchor().constraintEqualTo(shutterContainer->centerYAnchor()),
            shutter->widthAnchor().constraintEqualToConstant(72),
            shutter->heightAnchor().constraintEqualToConstant(72),
            output->centerYAnchor().constraintEqualTo(bottom->centerYAnchor()),
            output->centerXAnchor().constraintEqualTo(bottom->centerXAnchor()),
            currencies->topAnchor().constraintEqualTo(bottom->topAnchor(), 12),
            // Clear of the expand control a sheet keeps at its trailing edge.
            currencies->leadingAnchor().constraintEqualTo(bottom->leadingAnchor(), 44),
            currencies->trailingAnchor().constraintEqualTo(bottom->trailingAnchor(), -44),
            currencies->bottomAnchor().constraintEqualTo(bottom->bottomAnchor(), -12),
            rows->topAnchor().constraintEqualTo(currencies->topAnchor()),
            rows->leadingAnchor().constraintEqualTo(currencies->leadingAnchor()),
            rows->trailingAnchor().constraintEqualTo(currencies->trailingAnchor()),
        });
        // The order here is top to bottom: amount read, arrow, converted amount. The rows stack
        // has no bottom constraint, so its content sets its height, and that has to fit in 180 -
        // 12 - 12 = 156 points to stay inside the currency view.
        rows->addArrangedSubview(inputRow);
        rows->addArrangedSubview(arrow);
        rows->addArrangedSubview(outputRow);

        // The pointer is to the base controller type, so each handler casts it back to ScannerVC
        // when it fires.
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        shutter->addTarget(action(weak, [](ScannerVC& s) { s.shutterBtnTapped(); }), ui::touchUpInside);
        resume->addTarget(action(weak, [](ScannerVC& s) { s.resumeInterruptedSession(); }),
                          ui::touchUpInside);
        resetBtn->addTarget(action(weak, [](ScannerVC& s) { s.resetBtnTapped(); }), ui::touchUpInside);
        regionBtn->addTarget(action(weak, [](ScannerVC& s) { s.regionBtnTapped(); }), ui::touchUpInside);
        report->addTarget(action(weak, [](ScannerVC& s) { s.reportBtnTapped(); }), ui::touchUpInside);
        inCode->addTarget(action(weak, [](ScannerVC& s) { s.inputCurrencyBtnTapped(); }), ui::touchUpInside);
        outCode->addTarget(action(weak, [](ScannerVC& s) { s.outputCurrencyBtnTapped(); }),
                           ui::touchUpInside);
        // A recognizer can report several states, and acting only on the ended one handles each
        // tap once. The point is measured in the preview view, not in the capture view that
        // carries the recognizer; the two are pinned together, so their coordinates agree.
        auto tap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto s = std::dynamic_pointer_cast<ScannerVC>(weak.lock());
            if (!s || g.state() != ui::GestureState::ended) return;
            auto view = s->previewView();
            s->handleTap(g.location(view.get()));
        });
        capture->addGestureRecognizer(tap);

        // From here on the scanner can reach the views it has to change later. Several of its
        // methods test a view for null before using it, so an assignment forgotten here shows up
        // as a part of the screen that never updates, not as an error.
        owner.previewView_ = preview;
        owner.captureView_ = capture;
        owner.bottomContainerView_ = bottom;
        owner.shutterContainerView_ = shutterContainer;
        owner.currencyContainerView_ = currencies;
        owner.currencyContainerStackView_ = rows;
        owner.inputContainerStackView_ = inputRow;
        owner.outputContainerStackView_ = outputRow;
        owner.scanResetContainerView_ = resetStack;
        owner.scanOutputContainerView_ = output;
        owner.shutterBtn_ = shutter;
        owner.photoImageView_ = photo;
        owner.cameraUnavailableLabel_ = unavailable;
        owner.resumeButton_ = resume;
        owner.cameraHelpLabel_ = help;
        owner.regionTitleLabel_ = regionTitle;
        owner.inputNumberLbl_ = inNumber;
        owner.outputNumberLbl_ = outNumber;
        owner.outputCurrencyCodeBtn_ = outCode;
        owner.inputCurrencyCodeBtn_ = inCode;
        owner.scanResetBtn_ = resetBtn;
        owner.scanRegionBtn_ = regionBtn;
        owner.reportBtn_ = report;
        owner.arrowImageView_ = arrow;
        // Both buttons are also held in fields of their own; the list allows a change to be
        // applied to them together.
        owner.allCamSettingsBtns_ = {regionBtn, resetBtn};
        owner.spinner_ = spinner;
        owner.detectedNumbersView_ = list;
        return root;
    }
};

// The local static runs the registration on the first call only, and C++ makes that hold across
// threads too, so calling this again is harmless. Nothing in the file calls it, so it has to be
// called before the interface is looked up by name.
void registerScannerInterfaceFile() {
    static const bool registered = [] {
        ui::InterfaceFile::add<ScannerVC>("ScannerVC", &ScannerVCFile::build);
        return true;
    }();
    (void)registered;
}
