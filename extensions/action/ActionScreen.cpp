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
#include "platform/ui/SystemColors.hpp"

using foundation::T;
using graphics::Color;

namespace {

std::shared_ptr<ui::StackView> stack(ui::StackView::Axis axis, double spacing) {
    auto s = ui::make<ui::StackView>();
    s->setAxis(axis);
    s->setSpacing(spacing);
    s->setAlignment(ui::StackView::Alignment::center);
    return s;
}

std::shared_ptr<ui::Button> textButton(const std::string& id) {
    auto b = ui::make<ui::Button>(ui::Button::Type::custom);
    b->setAccessibilityIdentifier(id);
    return b;
}

Color groupedBackground(bool dark) {
    return dark ? Color{0, 0, 0, 1} : Color{0.949, 0.949, 0.969, 1};
}
Color rowBackground(bool dark) {
    return dark ? Color{0.173, 0.173, 0.180, 1} : Color{1, 1, 1, 1};
}

} // namespace

// The interface file "ActionViewController": the text on top, the rounded rows, the message, the
// list of amounts, the region row, the buttons and the privacy note, in one column.
struct ActionScreenFile {
    static std::shared_ptr<ui::View> build(ActionScreen& owner) {
        auto [root, container] = makeScreenRoot(owner);
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        const auto on = [weak](auto action) {
            return [weak, action](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<ActionScreen>(weak.lock())) action(*s->presenter_);
            };
        };
        auto column = stack(ui::StackView::Axis::vertical, 14);
        column->setAlignment(ui::StackView::Alignment::fill);

        owner.textLabel_ = ui::make<ui::Label>();
        owner.textLabel_->setNumberOfLines(4);
        owner.textLabel_->setFont(ThemeManager::regularFont(15));

        owner.inputFlagBtn_ = textButton("inputFlagBtn");
        owner.inputCurrencyCodeBtn_ = textButton("inputCurrencyCodeBtn");
        owner.inputNumberLbl_ = ui::make<ui::Label>();
        owner.inputNumberLbl_->setTextAlignment(graphics::TextAlignment::right);
        owner.outputFlagBtn_ = textButton("outputFlagBtn");
        owner.outputCurrencyCodeBtn_ = textButton("outputCurrencyCodeBtn");
        owner.outputNumberLbl_ = ui::make<HKLabelWithShrinkingText>();
        owner.outputNumberLbl_->setTextAlignment(graphics::TextAlignment::right);
        owner.inputContainerStackView_ = stack(ui::StackView::Axis::horizontal, 10);
        owner.outputContainerStackView_ = stack(ui::StackView::Axis::horizontal, 10);
        for (auto [row, flag, code, amount] :
             {std::tuple{owner.inputContainerStackView_, owner.inputFlagBtn_, owner.inputCurrencyCodeBtn_,
                         std::static_pointer_cast<ui::View>(owner.inputNumberLbl_)},
              std::tuple{owner.outputContainerStackView_, owner.outputFlagBtn_, owner.outputCurrencyCodeBtn_,
                         std::static_pointer_cast<ui::View>(owner.outputNumberLbl_)}}) {
            row->addArrangedSubview(flag);
            row->addArrangedSubview(code);
            row->addArrangedSubview(amount);
            ui::LayoutConstraint::activate({flag->widthAnchor().constraintEqualToConstant(36),
                                            flag->heightAnchor().constraintEqualToConstant(24),
                                            row->heightAnchor().constraintEqualToConstant(56)});
        }
        owner.inputNumberLbl_->setAccessibilityIdentifier("inputNumberLbl");
        owner.outputNumberLbl_->setAccessibilityIdentifier("outputNumberLbl");
        for (const auto& b : {owner.inputFlagBtn_, owner.inputCurrencyCodeBtn_})
            b->addTarget(on([](ActionViewController& p) { p.inputCurrencyBtnTapped(); }), ui::touchUpInside);
        for (const auto& b : {owner.outputFlagBtn_, owner.outputCurrencyCodeBtn_})
            b->addTarget(on([](ActionViewController& p) { p.outputCurrencyBtnTapped(); }), ui::touchUpInside);

        owner.dividerContainerView_ = ui::make<ui::View>();
        owner.dividerContainerView_->heightAnchor().constraintEqualToConstant(1)->setActive(true);
        owner.currencyContainerStackView_ = stack(ui::StackView::Axis::vertical, 0);
        owner.currencyContainerStackView_->setAlignment(ui::StackView::Alignment::fill);
        owner.currencyContainerStackView_->addArrangedSubview(owner.dividerContainerView_);
        owner.currencyContainerView_ = ui::make<ui::View>();
        addConstrained(*owner.currencyContainerView_, {owner.currencyContainerStackView_});
        const auto& inner = owner.currencyContainerStackView_;
        const auto& box = owner.currencyContainerView_;
        ui::LayoutConstraint::activate(
            {inner->topAnchor().constraintEqualTo(box->topAnchor()),
             inner->bottomAnchor().constraintEqualTo(box->bottomAnchor()),
             inner->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 16),
             inner->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -16)});

        owner.messageLbl_ = ui::make<ui::Label>();
        owner.messageLbl_->setTextAlignment(graphics::TextAlignment::center);
        owner.messageLbl_->setAccessibilityIdentifier("messageLbl");
        owner.messageContainerView_ = ui::make<ui::View>();
        addConstrained(*owner.messageContainerView_, {owner.messageLbl_});
        const auto& msg = owner.messageLbl_;
        const auto& msgBox = owner.messageContainerView_;
        ui::LayoutConstraint::activate(
            {msg->topAnchor().constraintEqualTo(msgBox->topAnchor(), 16),
             msg->bottomAnchor().constraintEqualTo(msgBox->bottomAnchor(), -16),
             msg->leadingAnchor().constraintEqualTo(msgBox->leadingAnchor(), 16),
             msg->trailingAnchor().constraintEqualTo(msgBox->trailingAnchor(), -16)});

        owner.detectedNumbersView_ = stack(ui::StackView::Axis::horizontal, 8);
        owner.detectedNumbersView_->setDistribution(ui::StackView::Distribution::fillEqually);
        owner.detectedNumbersView_->heightAnchor().constraintEqualToConstant(44)->setActive(true);

        owner.regionLabel_ = ui::make<ui::Label>();
        owner.regionBtn_ = textButton("regionBtn");
        owner.regionBtn_->addTarget(on([](ActionViewController& p) { p.regionBtnTapped(); }),
                                    ui::touchUpInside);
        auto regionRow = stack(ui::StackView::Axis::horizontal, 10);
        regionRow->setDistribution(ui::StackView::Distribution::equalSpacing);
        regionRow->addArrangedSubview(owner.regionLabel_);
        regionRow->addArrangedSubview(owner.regionBtn_);

        owner.appBtn_ = textButton("appBtn");
        owner.appBtn_->addTarget(on([](ActionViewController& p) { p.appBtnTapped(); }), ui::touchUpInside);
        owner.reportBtn_ = textButton("reportBtn");
        owner.reportBtn_->addTarget(on([](ActionViewController& p) { p.reportBtnTapped(); }),
                                    ui::touchUpInside);
        auto buttons = stack(ui::StackView::Axis::horizontal, 10);
        buttons->setDistribution(ui::StackView::Distribution::equalSpacing);
        buttons->addArrangedSubview(owner.appBtn_);
        buttons->addArrangedSubview(owner.reportBtn_);

        owner.dateLabel_ = ui::make<ui::Label>();
        owner.privacyLabel_ = ui::make<ui::Label>();
        owner.privacyLabel_->setNumberOfLines(0);
        owner.privacyLabel_->setFont(ThemeManager::regularFont(12));

        for (const auto& v : std::vector<std::shared_ptr<ui::View>>{
                 owner.textLabel_, owner.currencyContainerView_, owner.messageContainerView_,
                 owner.detectedNumbersView_, regionRow, buttons, owner.privacyLabel_, owner.dateLabel_})
            column->addArrangedSubview(v);
        addConstrained(*container, {column});
        ui::LayoutConstraint::activate(
            {column->topAnchor().constraintEqualTo(container->topAnchor(), 12),
             column->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 16),
             column->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -16)});
        return root;
    }
};

ActionScreen::ActionScreen(std::optional<std::vector<ExtensionItem>> inputItems,
                           std::function<void()> onComplete)
    : HKModalViewContoller("ActionViewController"),
      presenter_(std::make_shared<ActionViewController>(std::move(inputItems))),
      onComplete_(std::move(onComplete)) {
    static const bool registered = [] {
        ui::InterfaceFile::add<ActionScreen>("ActionViewController", &ActionScreenFile::build);
        return true;
    }();
    (void)registered;
}

void ActionScreen::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    presenter_->setView(std::dynamic_pointer_cast<ActionView>(selfController()));
    if (isPadIdiom()) setPreferredContentSize(ui::Size{450, 700});
    regionLabel_->setText(T("Region"));
    privacyLabel_->setText(T("Privacy Text"));
    reportBtn_->setTitle(foundation::localizedCapitalized(T("Report a Problem")), ui::stateNormal);
    appBtn_->setTitle(T("Open in Varnel"), ui::stateNormal);
    for (const auto& flag : {inputFlagBtn_, outputFlagBtn_}) {
        flag->layer().setCornerRadius(2);
        flag->setClipsToBounds(true);
    }
    presenter_->viewDidLoad();
    dateLabel_->setAlpha(0);
}

void ActionScreen::traitCollectionDidChange(const ui::TraitCollection& previous) {
    HKModalViewContoller::traitCollectionDidChange(previous);
    if (!traitCollection().hasDifferentColorAppearance(previous)) return;
    presenter_->traitCollectionDidChange();
}

bool ActionScreen::interfaceIsDark() const {
    return traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
}

void ActionScreen::updateDefaultUI() {
    HKModalViewContoller::updateDefaultUI();
    if (!currencyContainerView_) return;
    const bool dark = interfaceIsDark();
    const auto style = dark ? ui::UserInterfaceStyle::dark : ui::UserInterfaceStyle::light;
    view()->setBackgroundColor(groupedBackground(dark));
    if (const auto& bar = topbarContainerView()) bar->setBackgroundColor(groupedBackground(dark));
    for (const auto& v :
         std::vector<std::shared_ptr<ui::View>>{currencyContainerView_, messageContainerView_}) {
        v->layer().setCornerRadius(16);
        v->setBackgroundColor(rowBackground(dark));
    }
    dividerContainerView_->setBackgroundColor(ui::systemColors::separator(style));
    if (const auto& title = topbarTitleLabel()) title->setText("Varnel");
    const auto font = ThemeManager::mediumFont(23, false);
    for (const auto& b : {inputCurrencyCodeBtn_, outputCurrencyCodeBtn_})
        b->setTitleFont(font);
    inputNumberLbl_->setFont(font);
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
    colourList();
    setHeader(header_);
}

void ActionScreen::colourList() {
    const bool dark = interfaceIsDark();
    for (const auto& b : amountButtons_) {
        const bool selected = b->accessibilityIdentifier() == "amount-" + selectedId_;
        b->layer().setCornerRadius(12);
        b->setBackgroundColor(selected ? ThemeManager::accentColor() : rowBackground(dark));
        b->setTitleColor(selected ? Color{1, 1, 1, 1} : ThemeManager::textColor(), ui::stateNormal);
    }
}

void ActionScreen::setSharedText(const std::string& text) {
    textLabel_->setText(text);
}

void ActionScreen::setInputAtBottom(bool bottom) {
    auto& rows = *currencyContainerStackView_;
    rows.removeArrangedSubview(inputContainerStackView_.get());
    rows.removeArrangedSubview(outputContainerStackView_.get());
    // The divider stays between the two rows.
    rows.insertArrangedSubview(bottom ? inputContainerStackView_ : outputContainerStackView_, 0);
    rows.insertArrangedSubview(bottom ? outputContainerStackView_ : inputContainerStackView_, 2);
}

void ActionScreen::setMessage(const std::optional<std::string>& text) {
    messageLbl_->setText(text.value_or(""));
    messageContainerView_->setHidden(!text);
}

void ActionScreen::setOutputRowHidden(bool hidden) {
    outputContainerStackView_->setHidden(hidden);
    dividerContainerView_->setHidden(hidden);
}

void ActionScreen::setDetectedObjects(const std::vector<DetectedCurrencyObject>& objects) {
    for (const auto& b : amountButtons_)
        detectedNumbersView_->removeArrangedSubview(b.get());
    amountButtons_.clear();
    std::weak_ptr<ui::ViewController> weak = selfController();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto b = textButton("amount-" + objects[i].id());
        std::string title = objects[i].formattedString.value_or("");
        if (objects[i].currencyCode) title = *objects[i].currencyCode + " " + title;
        b->setTitle(title, ui::stateNormal);
        b->addTarget(
            [weak, i](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<ActionScreen>(weak.lock()))
                    s->presenter_->didSelectDetectedNumber(static_cast<int>(i));
            },
            ui::touchUpInside);
        detectedNumbersView_->addArrangedSubview(b);
        amountButtons_.push_back(b);
    }
    colourList();
}

void ActionScreen::setSelectedId(const std::string& id) {
    selectedId_ = id;
    colourList();
}

void ActionScreen::setListHidden(bool hidden) {
    detectedNumbersView_->setHidden(hidden);
}

void ActionScreen::setInputNumberText(const std::string& text) {
    inputNumberLbl_->setText(text);
}

void ActionScreen::setOutput(const std::optional<Output>& output) {
    if (!output) {
        outputNumberLbl_->setResultAsDouble(std::nullopt);
        outputNumberLbl_->setText("");
        return;
    }
    outputNumberLbl_->setOutputFormatter(output->formatter);
    outputNumberLbl_->setOutputCurrencyCode(output->currencyCode);
    outputNumberLbl_->setResultAsDouble(output->result);
    outputNumberLbl_->updateResultText();
}

void ActionScreen::setHeader(const Header& header) {
    header_ = header;
    if (!inputCurrencyCodeBtn_) return;
    auto& catalog = KTCurrencyManager::shared();
    inputCurrencyCodeBtn_->setTitle(header.inputCode, ui::stateNormal);
    outputCurrencyCodeBtn_->setTitle(header.outputCode, ui::stateNormal);
    inputFlagBtn_->setImage(catalog.getCurrencyObject(header.inputCode).FlagUIImage(), ui::stateNormal);
    outputFlagBtn_->setImage(catalog.getCurrencyObject(header.outputCode).FlagUIImage(), ui::stateNormal);
    regionBtn_->setTitle(header.regionTitle, ui::stateNormal);
    dateLabel_->setText(header.dateText);
}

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
    auto p = presenter_;
    sheet->addAction(ui::AlertAction(T("Auto"), ui::AlertAction::Style::defaultStyle,
                                     [p](const ui::AlertAction&) { p->regionSheetAuto(); }));
    sheet->addAction(ui::AlertAction(T("Select"), ui::AlertAction::Style::defaultStyle,
                                     [p](const ui::AlertAction&) { p->regionSheetSelect(); }));
    sheet->addAction(ui::AlertAction(T("Cancel"), ui::AlertAction::Style::cancel));
    present(sheet, true);
}

void ActionScreen::presentMail(std::shared_ptr<mail::MailComposeViewController> composer) {
    present(composer, true);
}

void ActionScreen::dismissMail() {
    dismiss(true);
}

void ActionScreen::showMailUnavailableAlert(const std::string& title, const std::string& message,
                                            const std::string& cancelTitle, const std::string& copyTitle) {
    auto alert = std::make_shared<ui::AlertController>(title, message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(cancelTitle, ui::AlertAction::Style::cancel));
    auto p = presenter_;
    alert->addAction(ui::AlertAction(copyTitle, ui::AlertAction::Style::defaultStyle,
                                     [p](const ui::AlertAction&) { p->copySupportAddress(); }));
    present(alert, true);
}

void ActionScreen::completeRequest() {
    if (onComplete_) onComplete_();
}
