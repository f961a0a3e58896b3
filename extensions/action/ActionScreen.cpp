/*
 * Draws the action's modal screen and passes taps to its presenter, ActionViewController, which
 * reaches the screen through the ActionView interface. ActionScreenFile builds the views under a
 * registered name and stores them, with the constraints that change later, in the screen's
 * members. viewDidLoad then connects the presenter and the list before it starts the presenter.
 * After that the setters fill in texts and collapse or move blocks by changing constraint
 * constants, while updateDefaultUI recolours everything and applies the last header again.
 * Pickers, the region sheet and the mail alert report to the presenter, not to the screen.
 */
#include "extensions/action/ActionScreen.hpp"

#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/RegionVC.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/SystemColors.hpp"

using foundation::T;
using graphics::Color;

namespace {

// The button has no title, image or colour yet: build adds its tap handler, and viewDidLoad,
// updateDefaultUI and setHeader supply the look.
std::shared_ptr<ui::Button> textButton(const std::string& id) {
    auto b = ui::make<ui::Button>(ui::Button::Type::custom);
    b->setAccessibilityIdentifier(id);
    return b;
}

// The page behind the rounded boxes: black when dark, else a light grey (0.949 is 242 of 255), so
// that the boxes of rowBackground stand out in both appearances.
Color groupedBackground(bool dark) {
    return dark ? Color{0, 0, 0, 1} : Color{0.949, 0.949, 0.969, 1};
}
// White on the light page, and on the black one a dark grey of about 44 of 255.
Color rowBackground(bool dark) {
    return dark ? Color{0.173, 0.173, 0.180, 1} : Color{1, 1, 1, 1};
}

} // namespace

// The interface file "ActionViewController": the text on top, the rounded rows, the message, the
// list of amounts, the region row, the buttons and the privacy note, one below the other. Hidden
// blocks collapse (their height and the gap above them go to zero).
struct ActionScreenFile {
    // Taken from the screen, so the sizes built here are the same ones placeRows, setMessage and
    // setListHidden put back when a block is shown again.
    static constexpr double kRowHeight = ActionScreen::kRowHeight, kGap = ActionScreen::kGap,
                            kMessageHeight = ActionScreen::kMessageHeight,
                            kListHeight = ActionScreen::kListHeight;
    using Views = std::vector<std::shared_ptr<ui::View>>;

    // A row of flag, code and amount inside `row`.
    static void layRow(ui::View& row, const std::shared_ptr<ui::Button>& flag,
                       const std::shared_ptr<ui::Button>& code, const std::shared_ptr<ui::View>& amount) {
        addConstrained(row, {flag, code, amount});
        // Flag and code have fixed widths and the amount takes what is left. It starts 16 + 36 +
        // 10 + 70 + 8 = 140 points from the leading edge and ends 16 before the trailing one, so a
        // row 358 points wide leaves it 202.
        ui::LayoutConstraint::activate({
            flag->leadingAnchor().constraintEqualTo(row.leadingAnchor(), 16),
            flag->centerYAnchor().constraintEqualTo(row.centerYAnchor()),
            flag->widthAnchor().constraintEqualToConstant(36),
            flag->heightAnchor().constraintEqualToConstant(24),
            code->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 10),
            code->centerYAnchor().constraintEqualTo(row.centerYAnchor()),
            code->widthAnchor().constraintEqualToConstant(70),
            amount->leadingAnchor().constraintEqualTo(code->trailingAnchor(), 8),
            amount->trailingAnchor().constraintEqualTo(row.trailingAnchor(), -16),
            amount->centerYAnchor().constraintEqualTo(row.centerYAnchor()),
            amount->heightAnchor().constraintEqualToConstant(40),
        });
    }

    static std::shared_ptr<ui::View> build(ActionScreen& owner) {
        auto [root, container] = makeScreenRoot(owner);
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        // Wraps a presenter action as a tap handler. The handler holds the screen weakly, because
        // the screen owns the buttons and a strong pointer back would keep both alive for good.
        // While an action runs, the locked pointer keeps the screen, and so its presenter, from
        // going away.
        const auto on = [weak](auto action) {
            return [weak, action](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<ActionScreen>(weak.lock())) action(*s->presenter_);
            };
        };
        auto& o = owner;
        o.textLabel_ = ui::make<ui::Label>();
        // A long shared text stops at four lines; the boxes hang below this label, so without a
        // limit it would push them all down.
        o.textLabel_->setNumberOfLines(4);
        o.textLabel_->setFont(ThemeManager::regularFont(15));
        o.textLabel_->setAccessibilityIdentifier("textLabel");

        o.inputFlagBtn_ = textButton("inputFlagBtn");
        o.inputCurrencyCodeBtn_ = textButton("inputCurrencyCodeBtn");
        o.inputNumberLbl_ = ui::make<ui::Label>();
        o.inputNumberLbl_->setTextAlignment(graphics::TextAlignment::right);
        o.inputNumberLbl_->setAccessibilityIdentifier("inputNumberLbl");
        o.outputFlagBtn_ = textButton("outputFlagBtn");
        o.outputCurrencyCodeBtn_ = textButton("outputCurrencyCodeBtn");
        o.outputNumberLbl_ = ui::make<HKLabelWithShrinkingText>();
        o.outputNumberLbl_->setTextAlignment(graphics::TextAlignment::right);
        o.outputNumberLbl_->setAccessibilityIdentifier("outputNumberLbl");
        o.inputRow_ = ui::make<ui::View>();
        o.outputRow_ = ui::make<ui::View>();
        layRow(*o.inputRow_, o.inputFlagBtn_, o.inputCurrencyCodeBtn_, o.inputNumberLbl_);
        layRow(*o.outputRow_, o.outputFlagBtn_, o.outputCurrencyCodeBtn_, o.outputNumberLbl_);
        // The flag and the code beside it do the same thing, which makes the whole left part of a
        // row open the picker.
        for (const auto& b : {o.inputFlagBtn_, o.inputCurrencyCodeBtn_})
            b->addTarget(on([](ActionViewController& p) { p.inputCurrencyBtnTapped(); }), ui::touchUpInside);
        for (const auto& b : {o.outputFlagBtn_, o.outputCurrencyCodeBtn_})
            b->addTarget(on([](ActionViewController& p) { p.outputCurrencyBtnTapped(); }), ui::touchUpInside);

        o.dividerContainerView_ = ui::make<ui::View>();
        o.currencyContainerView_ = ui::make<ui::View>();
        // Cuts the content to the rounded corners set in updateDefaultUI, and to one row's height
        // when placeRows shrinks the box.
        o.currencyContainerView_->setClipsToBounds(true);
        addConstrained(*o.currencyContainerView_, {o.inputRow_, o.dividerContainerView_, o.outputRow_});
        const auto& box = o.currencyContainerView_;
        // Both rows hang from the top of the box and not from each other, so placeRows can swap
        // them by changing two constants, with no constraint added or removed. The extra point in
        // the lower position is the divider's.
        o.inputTop_ = o.inputRow_->topAnchor().constraintEqualTo(box->topAnchor());
        o.outputTop_ = o.outputRow_->topAnchor().constraintEqualTo(box->topAnchor(), kRowHeight + 1);
        ui::LayoutConstraint::activate({o.inputTop_, o.outputTop_});
        for (const auto& row : {o.inputRow_, o.outputRow_})
            ui::LayoutConstraint::activate({row->leadingAnchor().constraintEqualTo(box->leadingAnchor()),
                                            row->trailingAnchor().constraintEqualTo(box->trailingAnchor()),
                                            row->heightAnchor().constraintEqualToConstant(kRowHeight)});
        // The divider has a fixed place in the one-point gap between the two positions, so it
        // needs no change when the rows swap.
        ui::LayoutConstraint::activate(
            {o.dividerContainerView_->topAnchor().constraintEqualTo(box->topAnchor(), kRowHeight),
             o.dividerContainerView_->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 16),
             o.dividerContainerView_->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -16),
             o.dividerContainerView_->heightAnchor().constraintEqualToConstant(1)});

        o.messageLbl_ = ui::make<ui::Label>();
        o.messageLbl_->setTextAlignment(graphics::TextAlignment::center);
        o.messageLbl_->setAccessibilityIdentifier("messageLbl");
        o.messageContainerView_ = ui::make<ui::View>();
        addConstrained(*o.messageContainerView_, {o.messageLbl_});
        const auto& msgBox = o.messageContainerView_;
        ui::LayoutConstraint::activate(
            {o.messageLbl_->centerYAnchor().constraintEqualTo(msgBox->centerYAnchor()),
             o.messageLbl_->leadingAnchor().constraintEqualTo(msgBox->leadingAnchor(), 16),
             o.messageLbl_->trailingAnchor().constraintEqualTo(msgBox->trailingAnchor(), -16)});

        o.detectedNumbersView_ = DetectedNumbersView::make();
        o.detectedNumbersView_->setClipsToBounds(true);
        o.detectedNumbersView_->setAccessibilityIdentifier("detectedNumbersView");

        o.regionLabel_ = ui::make<ui::Label>();
        o.regionBtn_ = textButton("regionBtn");
        o.regionBtn_->addTarget(on([](ActionViewController& p) { p.regionBtnTapped(); }), ui::touchUpInside);
        o.appBtn_ = textButton("appBtn");
        o.appBtn_->addTarget(on([](ActionViewController& p) { p.appBtnTapped(); }), ui::touchUpInside);
        o.reportBtn_ = textButton("reportBtn");
        o.reportBtn_->addTarget(on([](ActionViewController& p) { p.reportBtnTapped(); }), ui::touchUpInside);
        o.dateLabel_ = ui::make<ui::Label>();
        o.privacyLabel_ = ui::make<ui::Label>();
        // Zero means no limit: the privacy text wraps to as many lines as it needs, and the date
        // label follows its bottom edge.
        o.privacyLabel_->setNumberOfLines(0);
        o.privacyLabel_->setFont(ThemeManager::regularFont(12));

        addConstrained(*container, {o.textLabel_, o.currencyContainerView_, o.messageContainerView_,
                                    o.detectedNumbersView_, o.regionLabel_, o.regionBtn_, o.appBtn_,
                                    o.reportBtn_, o.privacyLabel_, o.dateLabel_});
        // Only the blocks that span the full width are pinned on both sides here. The region
        // label, the buttons and the date label are each pinned to one side further down and keep
        // their own width.
        for (const auto& v : Views{o.textLabel_, o.currencyContainerView_, o.messageContainerView_,
                                   o.detectedNumbersView_, o.privacyLabel_})
            ui::LayoutConstraint::activate(
                {v->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
                 v->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -16)});
        // Two rows and the one-point divider. This constraint and the next four are kept in
        // members because the setters change their constants while the screen is shown.
        o.currencyHeight_ = box->heightAnchor().constraintEqualToConstant(2 * kRowHeight + 1);
        o.messageTop_ = msgBox->topAnchor().constraintEqualTo(box->bottomAnchor(), kGap);
        o.messageHeight_ = msgBox->heightAnchor().constraintEqualToConstant(kMessageHeight);
        // Each collapsible block owns the gap above it. With the message and the list both
        // collapsed, the list's bottom edge lies on the bottom edge of the currency box, and the
        // region label follows at its usual distance with no gaps piled up.
        o.listTop_ = o.detectedNumbersView_->topAnchor().constraintEqualTo(msgBox->bottomAnchor(), kGap);
        o.listHeight_ = o.detectedNumbersView_->heightAnchor().constraintEqualToConstant(kListHeight);
        // One chain from top to bottom: each block's top is tied to the bottom of the one before,
        // so a change of one height moves everything below it. The chain must stay unbroken even
        // for hidden blocks, which is why they shrink to zero and are not taken out.
        ui::LayoutConstraint::activate({
            o.textLabel_->topAnchor().constraintEqualTo(container->topAnchor(), 12),
            box->topAnchor().constraintEqualTo(o.textLabel_->bottomAnchor(), kGap),
            o.currencyHeight_,
            o.messageTop_,
            o.messageHeight_,
            o.listTop_,
            o.listHeight_,
            o.regionLabel_->topAnchor().constraintEqualTo(o.detectedNumbersView_->bottomAnchor(), kGap + 6),
            o.regionLabel_->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
            o.regionBtn_->centerYAnchor().constraintEqualTo(o.regionLabel_->centerYAnchor()),
            o.regionBtn_->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -16),
            o.appBtn_->topAnchor().constraintEqualTo(o.regionLabel_->bottomAnchor(), kGap + 10),
            o.appBtn_->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
            o.reportBtn_->centerYAnchor().constraintEqualTo(o.appBtn_->centerYAnchor()),
            o.reportBtn_->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -16),
            o.privacyLabel_->topAnchor().constraintEqualTo(o.appBtn_->bottomAnchor(), kGap + 6),
            o.dateLabel_->topAnchor().constraintEqualTo(o.privacyLabel_->bottomAnchor(), 4),
            o.dateLabel_->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
        });
        return root;
    }
};

// The presenter receives the shared items; the screen keeps only the callback that completeRequest
// runs. The presenter is held by a shared pointer because the pickers, the list and the alert
// actions are handed it as well.
ActionScreen::ActionScreen(std::optional<std::vector<ExtensionItem>> inputItems,
                           std::function<void()> onComplete)
    : HKModalViewContoller("ActionViewController"),
      presenter_(std::make_shared<ActionViewController>(std::move(inputItems))),
      onComplete_(std::move(onComplete)) {
    // A local static is initialised once, when the first screen is constructed, so later screens
    // do not register the builder again. The name has to match the one passed to the base class
    // above. The lambda returns a value only so that there is something to initialise.
    static const bool registered = [] {
        ui::InterfaceFile::add<ActionScreen>("ActionViewController", &ActionScreenFile::build);
        return true;
    }();
    (void)registered;
}

void ActionScreen::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    // Has to come before the presenter's own viewDidLoad below, so that the presenter has a view
    // to fill when it starts.
    presenter_->setView(std::dynamic_pointer_cast<ActionView>(selfController()));
    detectedNumbersView_->setDelegate(presenter_);
    // On a pad the screen asks for 450 by 700 points; on other devices it states no size.
    if (isPadIdiom()) setPreferredContentSize(ui::Size{450, 700});
    regionLabel_->setText(T("Region"));
    privacyLabel_->setText(T("Privacy Text"));
    reportBtn_->setTitle(foundation::localizedCapitalized(T("Report a Problem")), ui::stateNormal);
    appBtn_->setTitle(T("Open in Varnel"), ui::stateNormal);
    for (const auto& flag : {inputFlagBtn_, outputFlagBtn_}) {
        // The radius rounds the button's layer; clipping is what cuts the flag image to it.
        flag->layer().setCornerRadius(2);
        flag->setClipsToBounds(true);
    }
    // Started last, when the views exist, the fixed texts are set and the list has its delegate.
    presenter_->viewDidLoad();
    // The date label stays in the layout and setHeader goes on filling it; at alpha 0 it takes its
    // space without being seen.
    dateLabel_->setAlpha(0);
}

void ActionScreen::traitCollectionDidChange(const ui::TraitCollection& previous) {
    HKModalViewContoller::traitCollectionDidChange(previous);
    // Trait changes that leave the colours alone end here, so they cost no redraw.
    if (!traitCollection().hasDifferentColorAppearance(previous)) return;
    presenter_->traitCollectionDidChange();
}

// Read from the traits at each call and not stored, so the colours, the sheet and the mail alert
// follow the appearance in force at that moment.
bool ActionScreen::interfaceIsDark() const {
    return traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
}

void ActionScreen::updateDefaultUI() {
    HKModalViewContoller::updateDefaultUI();
    // Before the interface is built there is nothing to colour. Testing one member is enough,
    // because build fills them all in a single run.
    if (!currencyContainerView_) return;
    const bool dark = interfaceIsDark();
    const auto style = dark ? ui::UserInterfaceStyle::dark : ui::UserInterfaceStyle::light;
    view()->setBackgroundColor(groupedBackground(dark));
    if (const auto& bar = topbarContainerView()) bar->setBackgroundColor(groupedBackground(dark));
    // The three boxes share one look; the radius is set again on each run, which changes nothing.
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{currencyContainerView_, messageContainerView_,
                                                                detectedNumbersView_}) {
        v->layer().setCornerRadius(16);
        v->setBackgroundColor(rowBackground(dark));
    }
    // The list sits in a rounded box of its own, so its two divider lines are made transparent.
    detectedNumbersView_->dividerView()->setBackgroundColor(Color{0, 0, 0, 0});
    detectedNumbersView_->dividerViewTop()->setBackgroundColor(Color{0, 0, 0, 0});
    dividerContainerView_->setBackgroundColor(ui::systemColors::separator(style));
    if (const auto& title = topbarTitleLabel()) title->setText("Varnel");
    // The base class's close button dismisses; here it completes the request instead.
    if (const auto& close = topbarCloseBtn()) {
        close->setTitle("", ui::stateNormal);
        close->setImage(topBarSymbol("xmark"), ui::stateNormal);
        close->setHidden(false);
        // This method runs again on later updates. Without the removal each run would add one more
        // handler, and after three runs a single tap would call closeBtnTapped three times.
        close->removeTargets(ui::touchUpInside);
        // Held weakly, so the button does not prolong the presenter's life; a tap after the
        // presenter is gone does nothing.
        std::weak_ptr<ActionViewController> presenter = presenter_;
        close->addTarget(
            [presenter](ui::Control&) {
                if (auto p = presenter.lock()) p->closeBtnTapped();
            },
            ui::touchUpInside);
    }
    const auto font = ThemeManager::mediumFont(23, false);
    for (const auto& b : {inputCurrencyCodeBtn_, outputCurrencyCodeBtn_})
        b->setTitleFont(font);
    inputNumberLbl_->setFont(font);
    // The input side takes the text colour and the output side the accent colour, which keeps the
    // result apart from the amount even when the rows are swapped.
    inputCurrencyCodeBtn_->setTitleColor(ThemeManager::textColor(), ui::stateNormal);
    inputNumberLbl_->setTextColor(ThemeManager::textColor());
    outputCurrencyCodeBtn_->setTitleColor(ThemeManager::accentColor(), ui::stateNormal);
    outputNumberLbl_->setTextColor(ThemeManager::accentColor());
    textLabel_->setTextColor(ui::systemColors::label(style));
    messageLbl_->setTextColor(ui::systemColors::secondaryLabel(style));
    regionLabel_->setTextColor(ui::systemColors::label(style));
    privacyLabel_->setTextColor(ui::systemColors::secondaryLabel(style));
    for (const auto& b : {regionBtn_, reportBtn_, appBtn_})
        b->setTitleColor(ThemeManager::accentColor(), ui::stateNormal);
    // The cells take the theme's text colour as they are drawn again.
    detectedNumbersView_->collectionView()->reloadData();
    // Sets the titles and flags again from the stored header, including one that came in before
    // the views existed. The argument is the member itself, so the assignment in setHeader copies
    // it onto itself and leaves it as it was.
    setHeader(header_);
}

void ActionScreen::setSharedText(const std::string& text) {
    textLabel_->setText(text);
}

// The choice is stored and not just applied, because placeRows needs it again when the output row
// is hidden or shown.
void ActionScreen::setInputAtBottom(bool bottom) {
    inputAtBottom_ = bottom;
    placeRows();
}

// The divider stays between the rows; without the output row the box holds the input row alone.
void ActionScreen::placeRows() {
    // Read from the row itself, so there is no second flag to keep in step; whoever hides the row
    // must do so before calling this.
    const bool outputShown = !outputRow_->isHidden();
    // With rows of 50 points, for example, the input row is at 0 and the output row at 51 in a box
    // of 101. With the input at the bottom the two offsets swap. With the output row hidden the
    // input row is at 0 in a box of 50, whatever inputAtBottom_ says.
    inputTop_->setConstant(inputAtBottom_ && outputShown ? kRowHeight + 1 : 0);
    outputTop_->setConstant(inputAtBottom_ ? 0 : kRowHeight + 1);
    currencyHeight_->setConstant(outputShown ? 2 * kRowHeight + 1 : kRowHeight);
}

// No text collapses the box together with the gap above it. An empty string is still a text: it
// keeps the box open at its full height, with nothing in it.
void ActionScreen::setMessage(const std::optional<std::string>& text) {
    messageLbl_->setText(text.value_or(""));
    messageContainerView_->setHidden(!text);
    messageTop_->setConstant(text ? kGap : 0);
    messageHeight_->setConstant(text ? kMessageHeight : 0);
}

// The row is hidden first because placeRows reads its hidden state to choose the box's height. The
// divider goes with it, as a single row has nothing to be divided from.
void ActionScreen::setOutputRowHidden(bool hidden) {
    outputRow_->setHidden(hidden);
    dividerContainerView_->setHidden(hidden);
    placeRows();
}

void ActionScreen::setDetectedObjects(const std::vector<DetectedCurrencyObject>& objects) {
    detectedNumbersView_->setTableObjectArray(objects);
}

void ActionScreen::setSelectedId(const std::string& id) {
    detectedNumbersView_->setSelectedUUID(id);
}

// Hiding a view does not change its constraints, so the gap and the height are set to zero too;
// the region row and all below it then move up by kGap + kListHeight.
void ActionScreen::setListHidden(bool hidden) {
    detectedNumbersView_->setHidden(hidden);
    listTop_->setConstant(hidden ? 0 : kGap);
    listHeight_->setConstant(hidden ? 0 : kListHeight);
}

void ActionScreen::setInputNumberText(const std::string& text) {
    inputNumberLbl_->setText(text);
}

// Without an output both the stored number and the shown text are cleared, so no old result stays
// behind; the formatter and currency code keep their last values until the next output.
void ActionScreen::setOutput(const std::optional<Output>& output) {
    if (!output) {
        outputNumberLbl_->setResultAsDouble(std::nullopt);
        outputNumberLbl_->setText("");
        return;
    }
    outputNumberLbl_->setOutputFormatter(output->formatter);
    outputNumberLbl_->setOutputCurrencyCode(output->currencyCode);
    outputNumberLbl_->setResultAsDouble(output->result);
    // Comes last, so the text is made from the new formatter, currency code and number together
    // and not from a mix of old and new.
    outputNumberLbl_->updateResultText();
}

void ActionScreen::setHeader(const Header& header) {
    // Stored before the check below, so a header that arrives ahead of the views is not lost:
    // updateDefaultUI applies it once they are built.
    header_ = header;
    if (!inputCurrencyCodeBtn_) return;
    auto& catalog = KTCurrencyManager::shared();
    inputCurrencyCodeBtn_->setTitle(header.inputCode, ui::stateNormal);
    outputCurrencyCodeBtn_->setTitle(header.outputCode, ui::stateNormal);
    // The header carries currency codes only; the flag images are looked up in the shared
    // catalogue by code.
    inputFlagBtn_->setImage(catalog.getCurrencyObject(header.inputCode).FlagUIImage(), ui::stateNormal);
    outputFlagBtn_->setImage(catalog.getCurrencyObject(header.outputCode).FlagUIImage(), ui::stateNormal);
    regionBtn_->setTitle(header.regionTitle, ui::stateNormal);
    dateLabel_->setText(header.dateText);
}

// The choice goes to the presenter as the picker's delegate and does not pass through this screen.
// Without a navigation controller there is nothing to push onto, and the call does nothing.
void ActionScreen::pushCurrencyPicker(SelectionMode mode, const std::string& selectedCode) {
    auto* nav = navigationController();
    if (!nav) return;
    auto picker = std::make_shared<CurrencyVC>();
    picker->setFromExtension(true);
    picker->setSelectionMode(mode);
    picker->setSelectedCurrencyCode(selectedCode);
    picker->setDelegate(presenter_);
    nav->pushViewController(picker, true);
}

// Works like pushCurrencyPicker; an absent region code is passed on as it is, so the picker is
// told that none is selected.
void ActionScreen::pushRegionPicker(const std::optional<std::string>& selectedRegionCode) {
    auto* nav = navigationController();
    if (!nav) return;
    auto picker = std::make_shared<RegionVC>();
    picker->setFromExtension(true);
    picker->setSelectedRegionCode(selectedRegionCode);
    picker->setDelegate(presenter_);
    nav->pushViewController(picker, true);
}

void ActionScreen::showRegionSheet() {
    auto sheet =
        std::make_shared<ui::AlertController>(T("Region"), "", ui::AlertController::Style::actionSheet);
    // Captured by value in the actions, so the presenter lives at least as long as the sheet that
    // may call it.
    auto p = presenter_;
    ui::AlertAction autoAction(T("Auto"), ui::AlertAction::Style::defaultStyle,
                               [p](const ui::AlertAction&) { p->regionSheetAuto(); });
    ui::AlertAction selectAction(T("Select"), ui::AlertAction::Style::defaultStyle,
                                 [p](const ui::AlertAction&) { p->regionSheetSelect(); });
    ui::AlertAction cancelAction(T("Cancel"), ui::AlertAction::Style::cancel);
    autoAction.setTitleTextColor(ThemeManager::accentColor());
    selectAction.setTitleTextColor(ThemeManager::accentColor());
    // The sheet takes the host's appearance, as the screen does.
    const auto style = interfaceIsDark() ? ui::UserInterfaceStyle::dark : ui::UserInterfaceStyle::light;
    sheet->setOverrideUserInterfaceStyle(style);
    cancelAction.setTitleTextColor(ui::systemColors::label(style));
    // The braced list holds copies of the actions, so their colours have to be set before this
    // loop.
    for (auto& action : {autoAction, selectAction, cancelAction})
        sheet->addAction(action);
    // On a pad it points at the region button.
    if (auto popover = sheet->popoverPresentationController()) popover->setSourceView(regionBtn_);
    // Presented last, when the sheet has its actions and, on a pad, the button it points at.
    present(sheet, true);
}

// The composer arrives ready-made; the screen only puts it up, and dismissMail takes it down
// again.
void ActionScreen::presentMail(std::shared_ptr<mail::MailComposeViewController> composer) {
    present(composer, true);
}

void ActionScreen::dismissMail() {
    dismiss(true);
}

// The wording comes from the caller. Cancel just closes the alert, while the second button has the
// presenter copy the support address.
void ActionScreen::showMailUnavailableAlert(const std::string& title, const std::string& message,
                                            const std::string& cancelTitle, const std::string& copyTitle) {
    auto alert = std::make_shared<ui::AlertController>(title, message, ui::AlertController::Style::alert);
    alert->setOverrideUserInterfaceStyle(interfaceIsDark() ? ui::UserInterfaceStyle::dark
                                                           : ui::UserInterfaceStyle::light);
    alert->addAction(ui::AlertAction(cancelTitle, ui::AlertAction::Style::cancel));
    auto p = presenter_;
    alert->addAction(ui::AlertAction(copyTitle, ui::AlertAction::Style::defaultStyle,
                                     [p](const ui::AlertAction&) { p->copySupportAddress(); }));
    present(alert, true);
}

// Only informs: the single button has no handler, so nothing further runs when it is tapped.
void ActionScreen::showAppUnavailableAlert(const std::string& title, const std::string& message,
                                           const std::string& okTitle) {
    auto alert = std::make_shared<ui::AlertController>(title, message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(okTitle, ui::AlertAction::Style::cancel));
    present(alert, true);
}

void ActionScreen::completeRequest() {
    // The callback may be empty, and calling an empty std::function throws. It is not cleared
    // afterwards, so a second call would run it again.
    if (onComplete_) onComplete_();
}
